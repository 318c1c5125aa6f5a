#pragma once

#include <QFrame>

class QLabel;
class Spinner;

// The modal progress dialog: a turning busy indicator beside a prompt.
class ProgressIndicator : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt)

public:
    Q_INVOKABLE explicit ProgressIndicator(QWidget *parent = nullptr);

    QString prompt() const;
    void setPrompt(const QString &prompt);
    Spinner *animation() const { return m_animation; }
    void stop();

private:
    Spinner *m_animation;
    QLabel *m_prompt;
};

#pragma once

#include "common/MarvossError.h"

#include <QFrame>

class QLabel;
class QPushButton;

// The error dialog: a title, the error's text and an OK button. Pressing OK only emits
// okClicked(); the dialog's mediator takes it down. Server texts are shown as plain text.
class ErrorDialog : public QFrame
{
    Q_OBJECT

public:
    static constexpr int WIDTH = 350;

    explicit ErrorDialog(QWidget *parent = nullptr);

    MarvossError error() const { return m_error; }
    void setError(const MarvossError &error);
    // The text shown: the code's localized text, else the error's own message, else a
    // generic text.
    QString messageText() const;
    QString uid() const { return m_uid; }
    QPushButton *okButton() const { return m_ok; }

Q_SIGNALS:
    void okClicked();

private:
    MarvossError m_error;
    QString m_uid;
    QLabel *m_title;
    QLabel *m_message;
    QLabel *m_code;
    QPushButton *m_ok;
};

#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A music screen's message: a titled pop-up 350 wide with a text and one button that closes
// it through the shell. Made parentless; the shell's pop-up layer holds it while it shows and
// it deletes itself once closed.
class MusicMessageDialog : public QFrame
{
    Q_OBJECT

public:
    static constexpr int WIDTH = 350;

    // Shows the dialog modal and centred over the application.
    void open();
    void close();

    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *okButton() const { return m_ok; }

protected:
    // The texts are the bundle's under these keys.
    MusicMessageDialog(const QString &name, const QString &titleKey, const QString &messageKey);

private:
    QLabel *m_title;
    QLabel *m_message;
    QPushButton *m_ok;
};

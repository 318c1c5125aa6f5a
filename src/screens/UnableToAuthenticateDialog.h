#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The message shown in place of the error dialog when a sign-in cannot reach the portal while
// roaming is enabled. Its OK button takes it off the pop-up layer.
class UnableToAuthenticateDialog : public QFrame
{
    Q_OBJECT

public:
    static constexpr int DIALOG_WIDTH = 350;

    explicit UnableToAuthenticateDialog(QWidget *parent = nullptr);

    QString title() const;
    QString message() const;
    QPushButton *okButton() const { return m_okButton; }

private:
    void onOk();

    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_okButton = nullptr;
};

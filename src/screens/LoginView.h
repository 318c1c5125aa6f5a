#pragma once

#include "ui/frame/OvView.h"

class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The sign-in screen: a form of four fields, shown only once displayForm is set, and a submit
// button in the title bar. Its data is true for a silent sign-in with the stored account.
class LoginView : public OvView
{
    Q_OBJECT
    Q_PROPERTY(bool displayForm READ displayForm WRITE setDisplayForm NOTIFY displayFormChanged)

public:
    static inline const QString LOGIN = QStringLiteral("login");

    Q_INVOKABLE explicit LoginView(QWidget *parent = nullptr);

    bool displayForm() const { return m_displayForm; }
    void setDisplayForm(bool display);
    // True only for the boolean true.
    bool isSilentSignIn() const;

    QLineEdit *portalURL() const { return m_portalURL; }
    QLineEdit *marvossName() const { return m_marvossName; }
    QLineEdit *username() const { return m_username; }
    QLineEdit *password() const { return m_password; }
    QPushButton *submitBtn() const { return m_submitBtn; }
    QWidget *form() const { return m_frm; }
    bool isLandscape() const { return m_landscape; }

    // A tap submits at once; a keyboard submit first moves to the first empty field, and
    // submits (dropping the focus) only when none is empty.
    void onLoginSubmit(bool fromPointer);

Q_SIGNALS:
    void login();
    void displayFormChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyOrientation();

    QLineEdit *m_portalURL;
    QLineEdit *m_marvossName;
    QLineEdit *m_username;
    QLineEdit *m_password;
    QPushButton *m_submitBtn;
    QWidget *m_frm;
    QFormLayout *m_formLayout;
    bool m_displayForm = false;
    bool m_landscape = false;
};

#pragma once

#include "common/MarvossError.h"
#include "ui/frame/OvViewMediator.h"

#include <QString>

class LoginView;

// Drives the sign-in screen: a silent sign-in with the most recent stored account when the
// screen's data is true, else the form prefilled from that account; the sign-in through the
// session proxy; the stored account brought up to date on success; the form and the error on
// failure; and the way back once the signed-in user is loaded.
//
// A silent sign-in that fails is not tried again until a sign-in succeeds: later requests for
// a silent sign-in show the form, so a rejected stored account can never loop.
class LoginViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("loginMediator");

    explicit LoginViewMediator(OvView *view);
    ~LoginViewMediator() override;

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;
    // Replaces the base's activation: no signed-in check and no activation search here.
    void onViewActivate() override;
    void dispose() override;

    // Whether silent sign-ins are held back after a failed one (tests).
    static bool isSilentSignInSuspended();
    static void resetSilentSignIn();

private:
    LoginView *loginView() const;
    // A user is held and the session is younger than the age at which it is renewed.
    static bool hasFreshSession();
    // With the most recent stored account: the silent sign-in, or the prefilled form.
    void signInOrShowForm();
    void onLogin();
    void doLogin(const QString &portalURL, const QString &marvoss, const QString &username, const QString &password);
    void onLoginSuccess();
    void onLoginFault(const MarvossErrors &errors);
    void onShellInitialized();
    void onSystemError(const MarvossErrors &errors);
    void onServerMismatch();
    void endSignIn(bool failed);
    void fillPortalDefault();

    QString m_portalURL;
    QString m_marvoss;
    QString m_username;
    QString m_password;
    bool m_signingIn = false;
    // Signed in, the configurations and the user still loading.
    bool m_initializing = false;
    bool m_silent = false;
    QMetaObject::Connection m_settingsConnection;
};

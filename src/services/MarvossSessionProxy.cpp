#include "services/MarvossSessionProxy.h"

#include "common/Constants.h"
#include "common/IModuleShell.h"
#include "model/CSAuthTokenVO.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "platform/Clock.h"
#include "platform/ResourceManager.h"
#include "remote/Marvoss.h"

#include <QLoggingCategory>

// The QtCriticalMsg threshold keeps the debug lines below silent until a logging rule enables this
// category.
Q_LOGGING_CATEGORY(lcMarvossSessionProxy, "common.model.MarvossSessionProxy", QtCriticalMsg)

MarvossSessionProxy::MarvossSessionProxy() : Proxy(NAME) {}

void MarvossSessionProxy::loginCentralServer(const QString &portalURL, const QString &marvoss,
                                             const QString &username, const QString &password)
{
    qCDebug(lcMarvossSessionProxy) << "sign-in through the portal";
    // The device may have been upgraded since the last session: each session takes the
    // release from its own server configuration, and none is sent before it.
    Marvoss::getInstance()->setReleaseVersion(QString());
    // The request first: it is on its way while the dialog is built and painted. Its answer
    // comes later in any case, never inside this call.
    Marvoss::getInstance()->getCentralServerAuthToken(
        portalURL, marvoss, username, password,
        whileAlive(weak_from_this(), [](MarvossSessionProxy &self, const QString &, const QString &, const QString &,
                                        const std::shared_ptr<CSAuthTokenVO> &token) { self.tokenLogin(token); }),
        whileAlive(weak_from_this(), [](MarvossSessionProxy &self, const QString &, const QString &, const QString &,
                                        const MarvossErrors &errors) {
            qCDebug(lcMarvossSessionProxy) << "portal sign-in failed:" << (errors.isEmpty() ? 0 : errors.first().errorID());
            IModuleShell::instance()->hideProgressDialog();
            self.sendFault(errors);
        }));
    IModuleShell::instance()->showProgressDialog(
        ResourceManager::instance().getString(Constants::BUNDLE_NAME, PROGRESS_PROMPT_KEY), true);
}

// Shows no dialog of its own, yet both outcomes hide one, because the portal path arrives here
// with its dialog still up.
void MarvossSessionProxy::tokenLogin(const std::shared_ptr<CSAuthTokenVO> &token)
{
    qCDebug(lcMarvossSessionProxy) << "token login on the device";
    Marvoss::getInstance()->tokenLogin(
        token,
        whileAlive(weak_from_this(),
                   [](MarvossSessionProxy &self, const std::shared_ptr<CSAuthTokenVO> &token,
                      const std::shared_ptr<MarvossSessionVO> &session) { self.onTokenLoginSuccess(token, session); }),
        whileAlive(weak_from_this(), [](MarvossSessionProxy &self, const std::shared_ptr<CSAuthTokenVO> &,
                                        const MarvossErrors &errors) { self.onTokenLoginFault(errors); }));
}

void MarvossSessionProxy::login(const QString &username, const QString &password)
{
    Marvoss::getInstance()->validateLogin(
        username, password,
        whileAlive(weak_from_this(),
                   [](MarvossSessionProxy &self, const std::shared_ptr<UserVO> &) {
                       // The returned user record is not kept; listeners learn only that the login
                       // succeeded.
                       self.sendNotification(Constants::VALIDATE_LOGIN_SUCCESS);
                   }),
        whileAlive(weak_from_this(),
                   [](MarvossSessionProxy &self, const MarvossErrors &errors) { self.sendFault(errors); }));
}

void MarvossSessionProxy::onTokenLoginSuccess(const std::shared_ptr<CSAuthTokenVO> &token,
                                              const std::shared_ptr<MarvossSessionVO> &session)
{
    const auto shell = IModuleShell::instance();
    shell->hideProgressDialog();

    // A new map of exactly these keys: nothing of an earlier session survives.
    QVariantMap parameters;
    // A null token or session gives empty strings, so all seven keys are present either way.
    parameters.insert(Marvoss::MARVOSS_URI, token ? token->cpeURL() : QString());
    parameters.insert(Marvoss::SESSION_ID, session ? session->id() : QString());
    // Taken when the answer is handled, not when the request was sent. A double holds whole
    // numbers exactly up to 2^53, about 9.0e15, so a count such as 1700000000000 loses nothing.
    parameters.insert(Marvoss::SESSION_START_TIME_MILLIS, double(Clock::currentTimeMillis()));
    parameters.insert(Marvoss::LOCALE, session ? session->locale() : QString());
    parameters.insert(Marvoss::USER_URI, session ? session->userURI() : QString());
    parameters.insert(Marvoss::SUPPORT_URL, session ? session->supportURL() : QString());
    parameters.insert(Marvoss::SERVER_CONFIG_URI, session ? session->serverConfigURI() : QString());
    shell->setInitParametersFromMap(parameters);
    shell->setMarvossSession(session);

    qCDebug(lcMarvossSessionProxy) << "signed in";
    // Sent last, so that receivers already find the new parameters and session in the shell.
    sendNotification(Constants::VALIDATE_LOGIN_SUCCESS);
}

// Unlike a portal failure, this one is also reported through the shell before the notification
// goes out.
void MarvossSessionProxy::onTokenLoginFault(const MarvossErrors &errors)
{
    qCDebug(lcMarvossSessionProxy) << "token login failed:" << (errors.isEmpty() ? 0 : errors.first().errorID());
    const auto shell = IModuleShell::instance();
    shell->hideProgressDialog();
    shell->reportSystemErrors(errors, false);
    sendFault(errors);
}

void MarvossSessionProxy::sendFault(const MarvossErrors &errors)
{
    // The whole list travels as the QVariant body, and an empty list still sends the notification.
    sendNotification(Constants::VALIDATE_LOGIN_FAULT, QVariant::fromValue(errors));
}

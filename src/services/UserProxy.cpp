/*
 * Requests the signed-in user on registration, keeps the answer and announces it, then sends a
 * logout that was put off until the user was known.
 */
#include "services/UserProxy.h"

#include "common/Constants.h"
#include "common/IModuleShell.h"
#include "model/UserVO.h"
#include "remote/Marvoss.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUserProxy, "common.model.UserProxy", QtCriticalMsg)

UserProxy::UserProxy() : Proxy(NAME) {}

void UserProxy::onRegister()
{
    const QString uri = IModuleShell::instance()->getInitParameters().value(Marvoss::USER_URI).toString();
    qCDebug(lcUserProxy) << "requesting the user";
    Marvoss::getInstance()->getUser(
        uri,
        whileAlive(weak_from_this(), [](UserProxy &self, const std::shared_ptr<UserVO> &user) { self.onUser(user); }),
        whileAlive(weak_from_this(), [](UserProxy &, const MarvossErrors &errors) {
            IModuleShell::instance()->reportSystemErrors(errors, true);
        }));
}

void UserProxy::onUser(const std::shared_ptr<UserVO> &user)
{
    // Stored before the notification, so handlers that read user() see the new value.
    m_user = user;
    sendNotification(Constants::USER_PROXY_INITIALIZED, QVariant::fromValue(m_user));
    if (m_bPendingLogout) {
        // Cleared before sending, so another answer arriving during the logout does not send it
        // again.
        m_bPendingLogout = false;
        sendNotification(Constants::LOGOUT);
    }
}

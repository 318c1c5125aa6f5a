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
    const std::weak_ptr<UserProxy> weak = weak_from_this();
    Marvoss::getInstance()->getUser(
        uri,
        [weak](const std::shared_ptr<UserVO> &user) {
            if (auto self = weak.lock())
                self->onUser(user);
        },
        [weak](const MarvossErrors &errors) {
            if (weak.lock())
                IModuleShell::instance()->reportSystemErrors(errors, true);
        });
}

void UserProxy::onUser(const std::shared_ptr<UserVO> &user)
{
    m_user = user;
    sendNotification(Constants::USER_PROXY_INITIALIZED, QVariant::fromValue(m_user));
    if (m_bPendingLogout) {
        m_bPendingLogout = false;
        sendNotification(Constants::LOGOUT);
    }
}

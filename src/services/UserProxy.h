#pragma once

#include "platform/Proxy.h"

#include <QString>

#include <memory>

class UserVO;

// Fetches the signed-in user the moment it is registered and reports it with
// "userProxyInitialized"; a failure is reported to the shell as fatal. Registered under a name
// that differs from the class name.
class UserProxy : public Proxy, public std::enable_shared_from_this<UserProxy>
{
public:
    static inline const QString NAME = QStringLiteral("UserSessionProxy");

    UserProxy();

    // Requests the user at the start parameter "userURI".
    void onRegister() override;

    std::shared_ptr<UserVO> user() const { return m_user; }
    void setUser(const std::shared_ptr<UserVO> &user) { m_user = user; }
    // When set, the next user answer is followed by "logout".
    bool pendingLogout() const { return m_bPendingLogout; }
    void setPendingLogout(bool pending) { m_bPendingLogout = pending; }

private:
    void onUser(const std::shared_ptr<UserVO> &user);

    std::shared_ptr<UserVO> m_user;
    bool m_bPendingLogout = false;
};

#pragma once

#include "common/MarvossError.h"
#include "platform/Proxy.h"

#include <QString>

#include <memory>

class CSAuthTokenVO;
class MarvossSessionVO;

// Signs in through the central portal and then the device. On success the shell's
// start-parameter map and session record are replaced and "validateLoginSuccess" is sent; on
// failure "validateLoginFault" carries the errors. Every value of a sign-in travels with its
// requests, so overlapping sign-ins each run to their own end.
class MarvossSessionProxy : public Proxy, public std::enable_shared_from_this<MarvossSessionProxy>
{
public:
    static inline const QString NAME = QStringLiteral("marvossSessionProxy");
    static inline const QString PROGRESS_PROMPT_KEY = QStringLiteral("common.model.marvossSessionProxy.login.progressPrompt");

    MarvossSessionProxy();

    // The portal URL is the complete sign-in URL.
    void loginCentralServer(const QString &portalURL, const QString &marvoss, const QString &username,
                            const QString &password);
    // The second step alone: opens the device session with the portal's token.
    void tokenLogin(const std::shared_ptr<CSAuthTokenVO> &token);
    // A direct device sign-in; sets no start parameters.
    void login(const QString &username, const QString &password);

private:
    void onTokenLoginSuccess(const std::shared_ptr<CSAuthTokenVO> &token,
                             const std::shared_ptr<MarvossSessionVO> &session);
    void onTokenLoginFault(const MarvossErrors &errors);
    void sendFault(const MarvossErrors &errors);
};

#pragma once

#include "remote/MarvossResponder.h"

// The device's answer to the token login: a session over the reply root, which must carry
// the session's `href`. A transport failure is "Device Offline" (52) for the fault callback
// alone; nothing of it goes to the shell.
class TokenLoginResponder final : public MarvossResponder<IMarvoss::TokenLoginSuccess, IMarvoss::TokenLoginFault>
{
public:
    static inline const QString DEVICE_OFFLINE_MESSAGE = QStringLiteral("Device Offline");

    TokenLoginResponder(IMarvoss::TokenPtr token, IMarvoss::TokenLoginSuccess success, IMarvoss::TokenLoginFault fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool logsReplyContent() const override { return false; }
    MarvossErrors transportErrors(const FaultEvent &event) const override;
    bool reportsTransportFailure() const override { return false; }

private:
    IMarvoss::TokenPtr m_token;
};

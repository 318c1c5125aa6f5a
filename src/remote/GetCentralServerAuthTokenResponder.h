#pragma once

#include "remote/MarvossResponder.h"

// The portal's sign-in reply. After the reply rules found no error element, the root's
// `code` decides: "0" a token over the first `session` child, "1" invalid credentials, "2"
// device offline, anything else an incomplete-answer error. A transport failure reaches the
// fault callback only; nothing of it goes to the shell.
class GetCentralServerAuthTokenResponder final
    : public MarvossResponder<IMarvoss::AuthTokenSuccess, IMarvoss::AuthTokenFault>
{
public:
    static inline const QString INVALID_CREDENTIALS_MESSAGE = QStringLiteral("Invalid credentials.");
    static inline const QString DEVICE_OFFLINE_MESSAGE = QStringLiteral("The device is offline, please try again later.");
    static inline const QString UNKNOWN_CODE_MESSAGE = QStringLiteral("The portal's answer could not be understood.");

    GetCentralServerAuthTokenResponder(QString deviceName, QString userName, QString password,
                                       IMarvoss::AuthTokenSuccess success, IMarvoss::AuthTokenFault fault);

    void fault(const FaultEvent &event) override;
    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool logsReplyContent() const override { return false; }

private:
    QString m_deviceName;
    QString m_userName;
    QString m_password;
};

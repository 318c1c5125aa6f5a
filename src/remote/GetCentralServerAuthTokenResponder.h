#pragma once

#include "remote/MarvossResponder.h"

// The portal's sign-in reply. After the reply rules found no error element, the root's
// `code` decides: "0" a token over the first `session` child, "1" invalid credentials, "2"
// device offline, anything else an incomplete-answer error; a token without an absolute
// HTTP(S) device address is an incomplete answer too. A transport failure reaches the
// fault callback only; nothing of it goes to the shell.
class GetCentralServerAuthTokenResponder final
    : public MarvossResponder<IMarvoss::AuthTokenSuccess, IMarvoss::AuthTokenFault>
{
public:
    static inline const QString INVALID_CREDENTIALS_MESSAGE = QStringLiteral("Invalid credentials.");
    static inline const QString DEVICE_OFFLINE_MESSAGE = QStringLiteral("The device is offline, please try again later.");
    static inline const QString UNKNOWN_CODE_MESSAGE = QStringLiteral("The portal's answer could not be understood.");
    static inline const QString NO_DEVICE_ADDRESS_MESSAGE = QStringLiteral("The portal's answer named no device address.");

    GetCentralServerAuthTokenResponder(QString deviceName, QString userName, QString password,
                                       IMarvoss::AuthTokenSuccess success, IMarvoss::AuthTokenFault fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

    // An absolute http or https URL with a host.
    static bool isDeviceAddress(const QString &address);

protected:
    bool logsReplyContent() const override { return false; }
    bool reportsTransportFailure() const override { return false; }

private:
    QString m_deviceName;
    QString m_userName;
    QString m_password;
};

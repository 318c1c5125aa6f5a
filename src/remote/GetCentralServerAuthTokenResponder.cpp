/*
 * Hands the portal's answer to a sign-in back to the caller together with the device name, user
 * name and password it was asked with. onSuccess() calls succeed() only for a token with a usable
 * address and sends its refusals through onFault(), so fail() gets the same three values on each
 * path.
 */
#include "remote/GetCentralServerAuthTokenResponder.h"

#include "model/CSAuthTokenVO.h"

#include <QLoggingCategory>
#include <QUrl>

// The QtCriticalMsg threshold keeps the warnings below silent until a logging rule enables this
// category.
Q_LOGGING_CATEGORY(lcGetCentralServerAuthTokenResponder, "common.remote.GetCentralServerAuthTokenResponder", QtCriticalMsg)

GetCentralServerAuthTokenResponder::GetCentralServerAuthTokenResponder(QString deviceName, QString userName, QString password,
                                                                       IMarvoss::AuthTokenSuccess success,
                                                                       IMarvoss::AuthTokenFault fault)
    : MarvossResponder(std::move(success), std::move(fault)),
      m_deviceName(std::move(deviceName)),
      m_userName(std::move(userName)),
      m_password(std::move(password))
{
}

bool GetCentralServerAuthTokenResponder::isDeviceAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void GetCentralServerAuthTokenResponder::onSuccess(const XmlElement::Ptr &document)
{
    // A null document gives an empty code, which ends in the last branch as an unknown code
    // instead of being dereferenced.
    const QString code = document ? document->attribute(u"code") : QString();
    if (code == u"0") {
        XmlElement::Ptr session = document->firstChild(u"session");
        if (!session) {
            qCWarning(lcGetCentralServerAuthTokenResponder) << "portal reply with code 0 but no session";
            onFault(unreadableReplyErrors());
            return;
        }
        auto token = std::make_shared<CSAuthTokenVO>(session);
        // Without an address of its own the token login would go to the device of the
        // session before, with that session's id.
        if (!isDeviceAddress(token->cpeURL())) {
            qCWarning(lcGetCentralServerAuthTokenResponder) << "portal reply without a device address";
            onFault({MarvossError(NO_DEVICE_ADDRESS_MESSAGE, MarvossError::OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO)});
            return;
        }
        // Copies, because dispose() clears m_password: a callback that leads to it still reads the
        // values it was given.
        const QString device = m_deviceName;
        const QString user = m_userName;
        const QString password = m_password;
        succeed(device, user, password, token);
    } else if (code == u"1") {
        onFault({MarvossError(INVALID_CREDENTIALS_MESSAGE, MarvossError::INVALID_LOGIN)});
    } else if (code == u"2") {
        onFault({MarvossError(DEVICE_OFFLINE_MESSAGE, MarvossError::DEVICE_OFFLINE)});
    } else {
        qCWarning(lcGetCentralServerAuthTokenResponder) << "portal reply with an unknown code";
        onFault({MarvossError(UNKNOWN_CODE_MESSAGE, MarvossError::OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO)});
    }
}

void GetCentralServerAuthTokenResponder::onFault(const MarvossErrors &errors)
{
    const QString device = m_deviceName;
    const QString user = m_userName;
    const QString password = m_password;
    fail(device, user, password, errors);
}

void GetCentralServerAuthTokenResponder::dispose()
{
    // Only the password is wiped here; the device and user names stay until the object goes.
    m_password.clear();
    MarvossResponder::dispose();
}

/*
 * Makes a session from the login reply once its href is known to be there. The token goes back to
 * the caller first on both outcomes, so an answer can be matched to its login.
 */
#include "remote/TokenLoginResponder.h"

#include "model/CSAuthTokenVO.h"
#include "model/MarvossSessionVO.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTokenLoginResponder, "common.remote.TokenLoginResponder", QtCriticalMsg)

TokenLoginResponder::TokenLoginResponder(IMarvoss::TokenPtr token, IMarvoss::TokenLoginSuccess success,
                                         IMarvoss::TokenLoginFault fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_token(std::move(token))
{
}

// The event is ignored: every transport failure becomes the same single error.
MarvossErrors TokenLoginResponder::transportErrors(const FaultEvent &) const
{
    return {MarvossError(DEVICE_OFFLINE_MESSAGE, MarvossError::DEVICE_OFFLINE)};
}

void TokenLoginResponder::onSuccess(const XmlElement::Ptr &document)
{
    // Without an href there is no session id, and every later request would go without one.
    if (!document || document->attribute(u"href").isEmpty()) {
        qCWarning(lcTokenLoginResponder) << "token login reply without a session href";
        // Goes through onFault below, so the caller gets the token with this error too.
        onFault(unreadableReplyErrors());
        return;
    }
    const IMarvoss::TokenPtr token = m_token;
    succeed(token, std::make_shared<MarvossSessionVO>(document));
}

void TokenLoginResponder::onFault(const MarvossErrors &errors)
{
    // A local reference keeps the token alive should dispose() run during the callback.
    const IMarvoss::TokenPtr token = m_token;
    fail(token, errors);
}

void TokenLoginResponder::dispose()
{
    m_token.reset();
    MarvossResponder::dispose();
}

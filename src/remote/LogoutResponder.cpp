#include "remote/LogoutResponder.h"

#include "model/UserVO.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogoutResponder, "common.remote.LogoutResponder", QtCriticalMsg)

void LogoutResponder::result(const ResultEvent &event)
{
    if (event.result) {
        const MarvossErrors errors = buildResponseErrors(event.result);
        if (isSessionTimeout(errors) || isForbidden(errors) || isReleaseVersionToDate(errors)) {
            qCDebug(lcLogoutResponder) << "session already over at the device";
            onFault(errors);
            return;
        }
    }
    MarvossResponder::result(event);
}

void LogoutResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(std::make_shared<UserVO>(document));
}

/*
 * Logs a request that lacks an input, builds its single error, and queues the fault callback with
 * the owner and release function captured at the call.
 */
#include "remote/UnsentRequest.h"

#include "remote/RequestOwner.h"
#include "remote/RequestReleaseScope.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcUnsentRequest, "common.remote.UnsentRequest", QtCriticalMsg)

MarvossErrors UnsentRequest::errors(QStringView operation, QStringView missing)
{
    qCWarning(lcUnsentRequest).noquote() << operation << "not sent: no" << missing;
    return {MarvossError(operation.toString() + QStringLiteral(": no ") + missing.toString(),
                         MarvossError::OV_ERR_MISSING_ARGUMENTS)};
}

void UnsentRequest::deliver(std::function<void()> fault)
{
    if (!fault)
        return;
    // Owner and release function are read here rather than inside the lambda: by the time it runs,
    // the sign-in may have changed and the release scope may have ended.
    auto run = [owner = RequestOwner::signedIn(), release = RequestReleaseScope::current(), fault = std::move(fault)] {
        if (!owner.hasLeft())
            fault();
        else if (release)
            release();
    };
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, std::move(run));
    else
        run();
}

#include "remote/MarvossResponderBase.h"

#include "common/IModuleShell.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>
#include <QRegularExpression>

const QString MarvossResponderBase::NETWORK_ERROR_MESSAGE =
    QStringLiteral(
    "A network error has occurred, an internet connection is required for this application.");
const QString MarvossResponderBase::UNREADABLE_REPLY_MESSAGE = QStringLiteral("The server's reply could not be read.");

// The QtCriticalMsg threshold leaves this category's debug and warning messages off until logging
// rules enable them.
Q_LOGGING_CATEGORY(lcMarvossResponderBase, "common.remote.MarvossResponderBase", QtCriticalMsg)

namespace {

// A reply may quote a URL with the session id; keep it out of the log.
QString forLog(const QString &text)
{
    // Built once and reused. The value ends at an ampersand, quote, angle bracket or white space,
    // so "?VARODADIID=abc&method=GET" becomes "?VARODADIID=<hidden>&method=GET" and the rest of
    // the URL stays readable.
    static const QRegularExpression session(QStringLiteral("(VARODADIID=)[^&\"'<>\\s]*"));
    QString out = text;
    out.replace(session, QStringLiteral("\\1<hidden>"));
    return out;
}

// Joins the errors into one log line, such as "[401] first, [50] second".
QString describe(const MarvossErrors &errors)
{
    QStringList parts;
    for (const MarvossError &e : errors)
        parts.append(QStringLiteral("[%1] %2").arg(e.errorID()).arg(e.message()));
    return parts.join(QStringLiteral(", "));
}

} // namespace

MarvossError MarvossResponderBase::unreadableReply()
{
    return MarvossError(UNREADABLE_REPLY_MESSAGE, MarvossError::CANNOT_PARSE_XML);
}

void MarvossResponderBase::result(const ResultEvent &event)
{
    // Checked up front so that the whole reply is not turned back into text when debug logging is
    // off.
    if (lcMarvossResponderBase().isDebugEnabled()) {
        if (logsReplyContent() && event.result)
            qCDebug(lcMarvossResponderBase).noquote()
                << "Service call response received: " + forLog(event.result->toXmlString());
        else
            qCDebug(lcMarvossResponderBase).noquote() << "Service call response received: ";
    }

    const XmlElement::Ptr &document = event.result;
    if (!document) {
        // A missing document alone does not tell an empty body from one that could not be read.
        // Only the empty one can be a success, and onSuccess then receives null.
        if (event.emptyBody && !requiresDocument()) {
            qCDebug(lcMarvossResponderBase) << "Service call success, calling success handler.";
            deliverSuccess(nullptr);
            return;
        }
        qCWarning(lcMarvossResponderBase) << "Service call returned no XML document, reporting to fault handler.";
        deliverFault(unreadableReplyErrors());
        return;
    }

    const MarvossErrors errors = buildResponseErrors(document);
    if (errors.isEmpty()) {
        qCDebug(lcMarvossResponderBase) << "Service call success, calling success handler.";
        deliverSuccess(document);
        return;
    }

    qCDebug(lcMarvossResponderBase).noquote() << "Service call returned errors: " + forLog(describe(errors));
    // Disk full is left out: it reaches onFault in the chain below anyway, after the shell's
    // warning.
    const bool sessionEnd = isSessionTimeout(errors) || isForbidden(errors) || isReleaseVersionToDate(errors);
    if (sessionEnd && sessionEndIsTheAnswer()) {
        qCDebug(lcMarvossResponderBase) << "Session already over, reporting to fault handler. ";
        deliverFault(errors);
        return;
    }
    const std::shared_ptr<IModuleShell> shell = IModuleShell::instance();
    // The first match wins, so a reply with both a time-out and a forbidden error is handled as a
    // time-out.
    if (isSessionTimeout(errors)) {
        release();
        // The session of a user who has signed out since is nobody's to renew: reporting it
        // would sign the next stored account in over the login screen.
        if (m_owner.hasLeft()) {
            qCDebug(lcMarvossResponderBase) << "Session timeout of a signed-out user, not reported.";
        } else {
            qCDebug(lcMarvossResponderBase) << "Session timeout, reporting fatal error. ";
            shell->reportSystemErrors(errors, true);
        }
        dispose();
    } else if (isForbidden(errors)) {
        qCDebug(lcMarvossResponderBase) << "Forbidden, reporting fatal error. ";
        release();
        shell->reportSystemErrors(errors, true);
        dispose();
    } else if (isReleaseVersionToDate(errors)) {
        qCDebug(lcMarvossResponderBase) << "Release version mistmatch, reporting error. ";
        // Cleared before the shell hears of the mismatch, so the refused release text is already
        // gone when it reacts.
        Marvoss::getInstance()->setReleaseVersion(QString());
        release();
        shell->reportServerMismatch();
        dispose();
    } else if (isDiskFullError(errors)) {
        qCDebug(lcMarvossResponderBase) << "Disk full error received, reporting error. ";
        // Comes before deliverFault, so the shell warns about disk space even when the user has
        // left and onFault is skipped.
        shell->reportDiskSpaceWarnings();
        deliverFault(errors);
    } else {
        qCDebug(lcMarvossResponderBase) << "Standard error, reporting to fault hanlder. ";
        deliverFault(errors);
    }
}

void MarvossResponderBase::fault(const FaultEvent &event)
{
    qCWarning(lcMarvossResponderBase).noquote()
        << QStringLiteral("Service call returned 500 error, reporting fault to ") + QStringLiteral("fault handler: ")
               + event.faultString;
    // Built once, so that onFault and the shell get the same list. The shell's report does not
    // depend on whether the user is still signed in.
    const MarvossErrors errors = transportErrors(event);
    deliverFault(errors);
    if (reportsTransportFailure())
        IModuleShell::instance()->reportSystemErrors(errors, true);
}

// The default ignores the event: whatever went wrong, the caller gets the same single connection
// error, and the fault text goes only to the log.
MarvossErrors MarvossResponderBase::transportErrors(const FaultEvent &) const
{
    return {MarvossError(NETWORK_ERROR_MESSAGE, MarvossError::MARVOSS_CONNECTION)};
}

void MarvossResponderBase::deliverSuccess(const XmlElement::Ptr &document)
{
    if (!releaseWhenOwnerLeft())
        onSuccess(document);
}

void MarvossResponderBase::deliverFault(const MarvossErrors &errors)
{
    if (!releaseWhenOwnerLeft())
        onFault(errors);
}

// Returns true when the reply has been dealt with here, in which case the caller must not call
// onSuccess or onFault.
bool MarvossResponderBase::releaseWhenOwnerLeft()
{
    if (!m_owner.hasLeft())
        return false;
    qCDebug(lcMarvossResponderBase) << "Reply for a user no longer signed in, releasing the caller.";
    release();
    dispose();
    return true;
}

// The default does nothing, not even dispose(), so an override has to drop what the responder
// holds.
void MarvossResponderBase::onSuccess(const XmlElement::Ptr &)
{
}

void MarvossResponderBase::onFault(const MarvossErrors &)
{
}

// Drops the release listener without running it, as is right once a callback has answered the
// caller.
void MarvossResponderBase::dispose()
{
    m_release = nullptr;
}

void MarvossResponderBase::release()
{
    // The member is emptied before the call, so a second release(), even one made from inside the
    // listener, finds nothing to run.
    if (auto release = std::exchange(m_release, nullptr))
        release();
}

bool MarvossResponderBase::isSessionTimeout(const MarvossErrors &errors)
{
    return ToolBox::hasErrors(errors, {MarvossError::SESSION_TIMEOUT});
}

bool MarvossResponderBase::isForbidden(const MarvossErrors &errors)
{
    return ToolBox::hasErrors(errors, {MarvossError::FORBIDDEN});
}

bool MarvossResponderBase::isReleaseVersionToDate(const MarvossErrors &errors)
{
    return ToolBox::hasErrors(errors, {MarvossError::RELEASE_VERSION});
}

bool MarvossResponderBase::isDiskFullError(const MarvossErrors &errors)
{
    return ToolBox::hasErrors(errors, {MarvossError::DISK_FULL});
}

MarvossErrors MarvossResponderBase::buildResponseErrors(const XmlElement::Ptr &document)
{
    return ToolBox::buildMarvossErrors(document);
}

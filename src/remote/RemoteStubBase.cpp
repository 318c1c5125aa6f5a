/*
 * Turns one logical server operation into a URL and hands it to XmlRequest together with its
 * responder. A call extends the caller's query pairs, lets ToolBox::buildURL encode them and add
 * the session id, and gives the responder its release listener before sending. The release text is
 * process-wide state: once stored, it goes into each later call that asks for it, until it is
 * replaced or emptied.
 */
#include "remote/RemoteStubBase.h"

#include "platform/XmlRequest.h"
#include "remote/MarvossResponderBase.h"
#include "remote/RequestReleaseScope.h"

#include <QLoggingCategory>
#include <QUrl>

const QString RemoteStubBase::GET = QStringLiteral("GET");
const QString RemoteStubBase::POST = QStringLiteral("POST");
const QString RemoteStubBase::PUT = QStringLiteral("PUT");
const QString RemoteStubBase::DELETE = QStringLiteral("DELETE");
const QString RemoteStubBase::METHOD_QUERY_PARAM = QStringLiteral("method");
const QString RemoteStubBase::RELEASE_VERSION_QUERY_PARAM = QStringLiteral("release");
const QString RemoteStubBase::XML_CONTENT_TYPE = QStringLiteral("application/xml");

// The threshold is critical, so the debug line in executeServiceCall stays silent until logging
// rules enable this category.
Q_LOGGING_CATEGORY(lcRemoteStubBase, "common.remote.RemoteStubBase", QtCriticalMsg)

namespace {
QString &releaseSlot()
{
    static QString release;
    return release;
}
}

QString RemoteStubBase::releaseVersion()
{
    return releaseSlot();
}

void RemoteStubBase::storeReleaseVersion(const QString &release)
{
    releaseSlot() = release;
}

QString RemoteStubBase::encodePathSegment(const QString &segment)
{
    // RFC 3986 pchar: unreserved, sub-delims, ":" and "@" stay; everything else, "/" and "%"
    // included, is encoded from UTF-8.
    return QString::fromLatin1(QUrl::toPercentEncoding(segment, QByteArrayLiteral("!$&'()*+,;=:@")));
}

void RemoteStubBase::executeServiceCall(const QString &url, const QString &verb,
                                        std::shared_ptr<IResponder> responder, const XmlElement::Ptr &body,
                                        const ToolBox::QueryPairs &pairs, bool addRelease, bool portal)
{
    ToolBox::QueryPairs query = pairs;
    // With the pair a=1, verb PUT and release 7, the query becomes a=1&method=PUT&release=7,
    // before any session id.
    query.append({METHOD_QUERY_PARAM, verb});
    const QString release = releaseVersion();
    if (!release.isEmpty() && addRelease)
        query.append({RELEASE_VERSION_QUERY_PARAM, release});

    const QString target = ToolBox::buildURL(
        url, query, portal ? ToolBox::SessionScope::AnyHost : ToolBox::SessionScope::DeviceOnly);

    // The scope is read now, while the caller's call is still running; by the time the reply comes
    // it may be gone. A responder of another type gets no listener. This has to precede the send,
    // which moves the responder away.
    if (auto checked = std::dynamic_pointer_cast<MarvossResponderBase>(responder)) {
        if (RequestReleaseScope::Release release = RequestReleaseScope::current())
            checked->setReleaseListener(std::move(release));
    }
    // The query holds the session id: only the path is logged, and never the body.
    qCDebug(lcRemoteStubBase).noquote() << "sending" << (body ? "POST" : "GET") << target.section(u'?', 0, 0)
                                        << "as" << verb;
    XmlRequest::send(target, body, std::move(responder));
}

#pragma once

#include "platform/XmlElement.h"
#include "remote/ToolBoxUrls.h"

#include <QString>

#include <memory>

class IResponder;

// The request pipeline under the server stub: one HTTP request per call, the logical verb in
// the query, the server release and the session id after the operation's own query keys.
class RemoteStubBase
{
public:
    static const QString GET;
    static const QString POST;
    static const QString PUT;
    static const QString DELETE;
    static const QString METHOD_QUERY_PARAM;
    static const QString RELEASE_VERSION_QUERY_PARAM;
    static const QString XML_CONTENT_TYPE;

    virtual ~RemoteStubBase() = default;

    // The one release text of the process; null: none.
    static QString releaseVersion();
    static void storeReleaseVersion(const QString &release);

    // Percent-encodes a user name, e-mail address or id so that it is exactly one path segment.
    static QString encodePathSegment(const QString &segment);

protected:
    // `url` is a device path beginning with "/" (the device base URL goes in front) or any
    // other URL, used as it is. The body alone decides the HTTP verb: POST with a body, GET
    // without; the logical verb travels as "method". `portal` lets the session id go to the
    // portal's host, which the sign-in protocol asks for.
    void executeServiceCall(const QString &url, const QString &verb, std::shared_ptr<IResponder> responder,
                            const XmlElement::Ptr &body = nullptr, const ToolBox::QueryPairs &pairs = {},
                            bool addRelease = true, bool portal = false);
};

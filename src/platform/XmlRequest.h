#pragma once

#include "platform/IResponder.h"
#include "platform/XmlElement.h"

#include <QString>

#include <memory>

// One XML request through the HTTP service (over TLS on the application's network thread,
// plain on the UI thread's own): GET without a body, POST with the element as an
// "application/xml" body; the reply is parsed as an XML document and handed to the responder
// on the calling (UI) thread.
class XmlRequest
{
public:
    static inline const QByteArray XML_CONTENT_TYPE = "application/xml";
    // Replies larger than this are refused rather than parsed.
    static constexpr qint64 MAX_REPLY_BYTES = 64 * 1024 * 1024;

    // `url` is sent as its UTF-8 bytes, unchanged. `timeoutMs` < 0: the service's default.
    static void send(const QString &url, const XmlElement::Ptr &body, std::shared_ptr<IResponder> responder,
                     qint64 timeoutMs = -1);

    // The reply's bytes as the responder receives them.
    static ResultEvent parseReply(const QByteArray &body, int status);

    XmlRequest() = delete;
};

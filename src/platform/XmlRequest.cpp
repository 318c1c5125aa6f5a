#include "platform/XmlRequest.h"

#include "platform/HttpService.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcXmlRequest, "platform.XmlRequest", QtCriticalMsg)

ResultEvent XmlRequest::parseReply(const QByteArray &body, int status)
{
    // An empty range satisfies all_of, so a body of zero bytes counts as empty just like one of
    // blanks and line breaks.
    ResultEvent event;
    event.status = status;
    // Looked at in place: trimming would copy a large reply only to test it.
    if (std::all_of(body.cbegin(), body.cend(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); })) {
        event.emptyBody = true;
        event.parseError = QStringLiteral("empty reply");
        return event;
    }
    event.result = XmlElement::parse(body, &event.parseError);
    if (event.result)
        event.parseError.clear();
    return event;
}

void XmlRequest::send(const QString &url, const XmlElement::Ptr &body, std::shared_ptr<IResponder> responder,
                      qint64 timeoutMs)
{
    HttpRequest request = body
        ? HttpRequest::post(url.toUtf8(), body->toXmlString().toUtf8(), XML_CONTENT_TYPE)
        : HttpRequest::get(url.toUtf8());
    request.timeoutMs = timeoutMs;
    request.maxBodyBytes = MAX_REPLY_BYTES;
    request.headers.append({QByteArrayLiteral("Accept"), XML_CONTENT_TYPE});

    auto finished = [responder = std::move(responder)](const HttpResponse &response) {
        if (!responder)
            return;
        if (response.ok()) {
            responder->result(parseReply(response.body, response.status));
            return;
        }
        qCDebug(lcXmlRequest) << "request failed:" << response.errorText();
        FaultEvent event;
        event.error = response.error;
        event.status = response.status;
        event.faultString = response.errorText();
        responder->fault(event);
    };
    // A TLS connection goes out on the network thread: its set-up and decryption take
    // milliseconds that would hold the UI thread's frames, and the transfer would wait for
    // them. A plain one stays here, where a request costs no thread hand-off each way.
    HttpService &service = HttpService::instance();
    if (qstrnicmp(request.url.constData(), "https:", 6) == 0) {
        service.sendInBackground(std::move(request), std::move(finished));
        return;
    }
    HttpHandlers handlers;
    handlers.onFinished = std::move(finished);
    service.send(request, std::move(handlers));
}

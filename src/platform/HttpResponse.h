#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <any>
#include <utility>

// Why a request failed. A reply with a status of 400 or more is HttpStatus, with its body.
enum class HttpError {
    None,
    HttpStatus,
    Timeout,
    ConnectionRefused,
    HostNotFound,
    TlsHandshake,
    TlsUntrusted,      // the peer's certificate or host name did not verify
    ConnectionClosed,  // closed or reset before a reply arrived
    TruncatedBody,     // the connection ended before the announced body was complete
    RedirectRefused,   // a redirect to another origin
    TooManyRedirects,
    BodyTooLarge,
    InvalidUrl,
    Other,
};

// What came back for one request: the final status and headers, the body unless it was
// streamed, the byte counts and, on failure, the kind of failure.
struct HttpResponse
{
    using Header = std::pair<QByteArray, QByteArray>;

    HttpError error = HttpError::None;
    int status = 0;
    QList<Header> headers; // of the final response, names as sent
    QByteArray body;       // empty when the body was streamed to the data handler
    qint64 bytesReceived = 0;
    qint64 contentLength = -1; // -1 when the reply announced none
    int redirects = 0;
    int transportCode = 0; // the transport's own code, for logs
    // What a preparation made of the response on its way (BackgroundHttpService::Preparation).
    std::any prepared;

    bool ok() const { return error == HttpError::None; }
    // The first header of that name (case-insensitive), or a null array.
    QByteArray header(QByteArrayView name) const;
    // A short description made from the failure kind and the status only, never from the URL,
    // so that it can be logged and shown.
    QString errorText() const;
    static QString errorName(HttpError error);
};

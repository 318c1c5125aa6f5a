/*
 * Looks up a reply header by name and puts a failure into words. errorText() builds on
 * errorName()'s fixed phrases, except for an HTTP error status, where the number itself is the
 * message.
 */
#include "platform/HttpResponse.h"

QByteArray HttpResponse::header(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

QString HttpResponse::errorName(HttpError error)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when HttpError grows. The return after the switch covers values outside the enumeration.
    switch (error) {
    case HttpError::None: return QStringLiteral("no error");
    case HttpError::HttpStatus: return QStringLiteral("HTTP error status");
    case HttpError::Timeout: return QStringLiteral("timed out");
    case HttpError::ConnectionRefused: return QStringLiteral("connection refused");
    case HttpError::HostNotFound: return QStringLiteral("host not found");
    case HttpError::TlsHandshake: return QStringLiteral("TLS handshake failed");
    case HttpError::TlsUntrusted: return QStringLiteral("server certificate not trusted");
    case HttpError::ConnectionClosed: return QStringLiteral("connection closed without a reply");
    case HttpError::TruncatedBody: return QStringLiteral("reply body incomplete");
    case HttpError::RedirectRefused: return QStringLiteral("redirect to another origin refused");
    case HttpError::TooManyRedirects: return QStringLiteral("too many redirects");
    case HttpError::BodyTooLarge: return QStringLiteral("reply body too large");
    case HttpError::InvalidUrl: return QStringLiteral("invalid URL");
    case HttpError::Other: return QStringLiteral("transfer failed");
    }
    return QStringLiteral("transfer failed");
}

QString HttpResponse::errorText() const
{
    if (error == HttpError::None)
        return QString();
    if (error == HttpError::HttpStatus)
        return QStringLiteral("HTTP status %1").arg(status);
    QString text = errorName(error);
    // Only Other is vague enough to need the transport's code: with code 56 the text becomes
    // "transfer failed (code 56)". The named kinds stand without it.
    if (error == HttpError::Other && transportCode != 0)
        text += QStringLiteral(" (code %1)").arg(transportCode);
    return text;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

// One HTTP request as the HTTP service sends it. The URL is sent as given (device URLs carry
// %uXXXX escapes that a URL class would rewrite), except that the service percent-encodes
// the bytes a URL cannot carry in its path: space, control characters and non-ASCII bytes.
struct HttpRequest
{
    enum class Method { Get, Post };
    using Header = std::pair<QByteArray, QByteArray>;

    Method method = Method::Get;
    QByteArray url;
    QByteArray body;
    QByteArray contentType;
    QList<Header> headers;
    // Whole-request limit; negative: the service's default (HttpService::defaultTimeoutMs);
    // 0: none, for streams whose length is open (their reader watches for stalls itself).
    qint64 timeoutMs = -1;
    // Redirects are followed only to the origin of `url`.
    int maxRedirects = 5;
    // A larger body ends the request with HttpError::BodyTooLarge; negative: no limit.
    qint64 maxBodyBytes = -1;

    static HttpRequest get(const QByteArray &url)
    {
        HttpRequest r;
        r.url = url;
        return r;
    }
    static HttpRequest post(const QByteArray &url, const QByteArray &body, const QByteArray &contentType)
    {
        HttpRequest r;
        r.method = Method::Post;
        r.url = url;
        r.body = body;
        r.contentType = contentType;
        return r;
    }
};

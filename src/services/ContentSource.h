#pragma once

#include <QString>

// What an image display hands its content loader: a URL text, or a URL request. The cache
// treats the two differently: a URL text may be served from the disk cache, a request is
// loaded as it is.
class ContentSource
{
public:
    ContentSource() = default;
    // A URL text (implicit, so that a display can pass its source text as it is).
    ContentSource(const QString &url) // NOLINT(google-explicit-constructor)
        : m_url(url)
    {
    }
    static ContentSource fromRequest(const QString &url)
    {
        ContentSource source(url);
        source.m_request = true;
        return source;
    }

    // The cache key: the text itself, or the request's URL.
    const QString &url() const { return m_url; }
    bool isRequest() const { return m_request; }
    bool isEmpty() const { return m_url.isEmpty(); }

private:
    QString m_url;
    bool m_request = false;
};

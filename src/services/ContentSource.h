#pragma once

#include <QSize>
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

    const QString &url() const { return m_url; }
    bool isRequest() const { return m_request; }
    bool isEmpty() const { return m_url.isEmpty(); }

    // The largest size the picture is decoded at, keeping its shape (a full photo shown on a
    // screen needs no more pixels than the screen has); empty: its natural size.
    QSize decodeSize() const { return m_decodeSize; }
    ContentSource withDecodeSize(const QSize &size) const
    {
        ContentSource source = *this;
        source.m_decodeSize = size.isEmpty() ? QSize() : size;
        return source;
    }

    // The cache key: the URL text (a request's URL), with the decode size when one is set,
    // since the same picture at two sizes is two pictures in memory.
    QString cacheKey() const
    {
        if (m_decodeSize.isEmpty())
            return m_url;
        return m_url + QStringLiteral(" @%1x%2").arg(m_decodeSize.width()).arg(m_decodeSize.height());
    }

private:
    QString m_url;
    bool m_request = false;
    QSize m_decodeSize;
};

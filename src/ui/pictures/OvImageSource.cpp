/*
 * Holds one of several kinds of picture source under a tag, which decides how the source compares
 * and what is handed to the content loader.
 */
#include "ui/pictures/OvImageSource.h"

OvImageSource::OvImageSource(const QPixmap &picture) : m_kind(Kind::Picture), m_picture(picture) {}

OvImageSource OvImageSource::url(const QString &url)
{
    OvImageSource source;
    if (!url.isEmpty()) {
        source.m_kind = Kind::Url;
        source.m_url = url;
    }
    return source;
}

OvImageSource OvImageSource::request(const QString &url)
{
    OvImageSource source = OvImageSource::url(url);
    // An empty text has left the source as None, and it must stay so rather than become a request
    // without a URL.
    if (source.isExternal())
        source.m_kind = Kind::Request;
    return source;
}

ContentSource OvImageSource::contentSource() const
{
    return m_kind == Kind::Request ? ContentSource::fromRequest(m_url) : ContentSource(m_url);
}

bool OvImageSource::operator==(const OvImageSource &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::None: return true;
    // Copies of one pixmap share the key; pixmaps made separately differ even when their pixels
    // are the same.
    case Kind::Picture: return m_picture.cacheKey() == other.m_picture.cacheKey();
    case Kind::Url:
    case Kind::Request: return m_url == other.m_url;
    }
    return false;
}

#pragma once

#include "services/ContentSource.h"

#include <QMetaType>
#include <QPixmap>
#include <QString>

// What an image shows: nothing, a picture at hand (drawn at once), or an external picture
// named by a URL text or a URL request (loaded through a content loader).
class OvImageSource
{
public:
    OvImageSource() = default;
    // A picture at hand; a null pixmap is still a picture at hand, one that shows nothing.
    OvImageSource(const QPixmap &picture); // NOLINT(google-explicit-constructor)
    static OvImageSource url(const QString &url);
    static OvImageSource request(const QString &url);

    bool isNone() const { return m_kind == Kind::None; }
    bool isPicture() const { return m_kind == Kind::Picture; }
    bool isExternal() const { return m_kind == Kind::Url || m_kind == Kind::Request; }

    const QPixmap &picture() const { return m_picture; }
    // The URL text of an external source; empty otherwise.
    const QString &urlText() const { return m_url; }
    ContentSource contentSource() const;

    // Pictures compare by their pixmap's cache key, URLs by their text and kind.
    bool operator==(const OvImageSource &other) const;
    bool operator!=(const OvImageSource &other) const { return !(*this == other); }

private:
    enum class Kind { None, Picture, Url, Request };
    Kind m_kind = Kind::None;
    QPixmap m_picture;
    QString m_url;
};

Q_DECLARE_METATYPE(OvImageSource)

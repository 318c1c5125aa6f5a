#pragma once

#include "platform/XmlElement.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One node of the fake device's content tree.
struct FakeAsset
{
    QString href;       // identity, a device path ("/api/2.0/rest/files/...")
    QString name;
    QString type;       // "folder", "image", "audio", "video", "document"
    QString parentHref;
    QString mimeType;
    QString format;
    QString mediaSourceId; // set on the root folder of a media source
    bool album = false;
    QString owner;      // albums: the owner's user name
    QString ownerFullName; // albums: the owner's full name (the user name when empty)
    qint64 mtime = 0;
    int seed = 0;
    int width = 0;
    int height = 0;
    double seconds = 0;
    QString artist;
    QString albumTitle;
    QString title;
    double savedPosition = 0;
    qint64 byteSize = -1; // the listed size; -1: the size of the generated content
    QStringList children; // hrefs, in the owner's order
};

// The fake device's content: media-source roots with folders, photos, songs, videos and
// documents, and albums. Media bytes are generated on first request and kept.
class FakeLibrary
{
public:
    static inline const QString FILES_ROOT = QStringLiteral("/api/2.0/rest/files/");
    static inline const QString ALBUMS_ROOT = QStringLiteral("/api/2.0/rest/albums/");

    // The demo library: "My Library" with Photos, Music, Videos and Documents, a "Family
    // Library" of two photos, a song, a video and a document, two albums owned by `owner`,
    // then two of "Rose Demo" (one of them empty).
    static FakeLibrary demo(const QString &owner);

    // Adds a node under the parent (none for a media-source root or an album) and returns it.
    FakeAsset &add(const QString &parentHref, FakeAsset asset);
    // The same, its href the parent's and its name as it is, as a device hands out raw names:
    // blanks, "#", "?", "%" and "+" included.
    FakeAsset &addRawNamed(const QString &parentHref, FakeAsset asset);
    FakeAsset *find(const QString &href);
    const FakeAsset *find(const QString &href) const;
    bool contains(const QString &href) const { return m_assets.contains(href); }

    // A folder of `count` photos ("<name> 00001.jpg", ...) under the parent; its href.
    QString addPhotoFolder(const QString &parentHref, const QString &name, int count);
    // The colour of the asset's thumbnail.
    QColor thumbnailColour(const QString &href) const;

    QList<const FakeAsset *> mediaSourceRoots() const;
    QList<const FakeAsset *> albums() const;
    QList<const FakeAsset *> search(const QString &keywords) const;

    // The node's `file` element, without children.
    XmlElement::Ptr element(const FakeAsset &asset) const;
    // A page of a folder or album: its element with the children that pass the filters.
    XmlElement::Ptr page(const FakeAsset &folder, int offset, const QString &startHref, int length, bool withFolders,
                         const QString &mediaFilter, const QString &sort) const;

    QByteArray thumbnail(const QString &href) const;
    QByteArray webview(const QString &href) const;
    // The bytes of "/src" (songs, videos) or "/download" (documents, photos).
    QByteArray content(const QString &href) const;

private:
    QString makeHref(const QString &parentHref, const QString &slug) const;

    QHash<QString, FakeAsset> m_assets;
    QStringList m_roots;  // media-source roots in order
    QStringList m_albums; // albums in order
    mutable QHash<QString, QByteArray> m_bytes; // generated on first use
};

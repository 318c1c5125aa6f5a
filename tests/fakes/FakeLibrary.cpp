/*
 * Keeps a tree of generated assets in one hash keyed by href and answers lookups, searches, XML
 * listings and media bytes from it. add() gives a node its href, time and seed and links it to its
 * parent, or to the list of roots or albums. Those links are hrefs, not pointers, so readers
 * resolve them through find(). The seed drives the generated pictures and sound, whose bytes are
 * made on first request and kept in m_bytes. demo() builds its library with add() in a fixed
 * order, and that order decides the seeds.
 */
#include "fakes/FakeLibrary.h"

#include "fakes/FakeMediaFactory.h"
#include "fakes/FakeSongEncoder.h"

#include <algorithm>

namespace {

// Lower-cases ASCII letters and digits and turns each run of other characters into a single "-".
// "Café terrace.jpg" becomes "caf-terrace-jpg": the "é" and the blank after it share one dash.
QString slugOf(const QString &name)
{
    QString slug;
    for (QChar c : name) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug += c.toLower();
        else if (!slug.endsWith(u'-'))
            slug += u'-';
    }
    return slug;
}

// page() asks this for children that are not folders; folders have their own switch there. Apart
// from empty and "all", the filter must equal the type exactly, case included.
bool passes(const FakeAsset &a, const QString &mediaFilter)
{
    return mediaFilter.isEmpty() || mediaFilter == u"all" || a.type == mediaFilter;
}

} // namespace

// Different names can give the same slug, so a taken href gets a number, starting at 2: "x", then
// "x-2", then "x-3". Without a parent the slug goes straight after FILES_ROOT, which already ends
// in "/".
QString FakeLibrary::makeHref(const QString &parentHref, const QString &slug) const
{
    const QString base = parentHref.isEmpty() ? QString(FILES_ROOT + slug) : QString(parentHref + u"/" + slug);
    QString href = base;
    for (int n = 2; m_assets.contains(href); ++n)
        href = base + u'-' + QString::number(n);
    return href;
}

// Works on its own copy of the asset, so the caller's object keeps its empty href and zero seed
// and can be changed and added again. The returned reference points into m_assets and may dangle
// after the next add(); copy the href out, as the callers here do.
FakeAsset &FakeLibrary::add(const QString &parentHref, FakeAsset asset)
{
    if (asset.href.isEmpty())
        asset.href = asset.album ? ALBUMS_ROOT + slugOf(asset.name) : makeHref(parentHref, slugOf(asset.name));
    asset.parentHref = parentHref;
    // Zero means unset for both mtime and seed. The hash does not hold the new node yet, so the
    // first one gets mtime 1700000000 and seed 1, the second 1700000060 and seed 2. Adding a node
    // earlier therefore shifts the defaults of those after it.
    if (asset.mtime == 0)
        asset.mtime = 1700000000 + m_assets.size() * 60;
    if (asset.seed == 0)
        asset.seed = int(m_assets.size()) + 1;
    const QString href = asset.href;
    // The parent pointer is used before the insert below, which could move the nodes and leave it
    // dangling. A parent href that is not in the library counts as no parent.
    if (FakeAsset *parent = find(parentHref))
        parent->children.append(href);
    else if (asset.album)
        m_albums.append(href);
    else
        m_roots.append(href);
    return *m_assets.insert(href, std::move(asset));
}

// With the href already set, add() skips both the slug and the numbering, so the name must be
// unique under its parent. chopped(1) drops the final "/" of FILES_ROOT, because one is added
// here.
FakeAsset &FakeLibrary::addRawNamed(const QString &parentHref, FakeAsset asset)
{
    asset.href = (parentHref.isEmpty() ? FILES_ROOT.chopped(1) : parentHref) + u'/' + asset.name;
    return add(parentHref, std::move(asset));
}

// Gives access to the stored node for changes in place. Its href must stay as it is: it is the
// hash key, and the parent's children or the root and album lists hold it too. The pointer is good
// only until the next add().
FakeAsset *FakeLibrary::find(const QString &href)
{
    auto it = m_assets.find(href);
    return it == m_assets.end() ? nullptr : &it.value();
}

const FakeAsset *FakeLibrary::find(const QString &href) const
{
    auto it = m_assets.constFind(href);
    return it == m_assets.cend() ? nullptr : &it.value();
}

QString FakeLibrary::addPhotoFolder(const QString &parentHref, const QString &name, int count)
{
    FakeAsset folder;
    folder.name = name;
    folder.type = QStringLiteral("folder");
    const QString href = add(parentHref, folder).href;
    for (int i = 1; i <= count; ++i) {
        FakeAsset photo;
        // arg() applies to the literal alone, so a "%" in the folder's name is left untouched. The
        // number is padded to five digits, which makes sorting by name follow the count.
        photo.name = name + QStringLiteral(" %1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        photo.href = href + QStringLiteral("/p%1.jpg").arg(i);
        photo.type = QStringLiteral("image");
        photo.mimeType = QStringLiteral("image/jpeg");
        photo.format = QStringLiteral("JPEG");
        photo.width = 1024;
        photo.height = 768;
        // Listed without making the photo: large folders list fast.
        photo.byteSize = 180000 + i % 997;
        add(href, photo);
    }
    return href;
}

// Uses the same seed as thumbnail(), so a picture on screen can be matched to its asset by colour.
// An unknown href gives an invalid QColor.
QColor FakeLibrary::thumbnailColour(const QString &href) const
{
    const FakeAsset *a = find(href);
    return a ? FakeMediaFactory::colour(a->seed) : QColor();
}

// Roots without a mediaSourceId are left out, though they stay in m_roots and can be found by
// href.
QList<const FakeAsset *> FakeLibrary::mediaSourceRoots() const
{
    QList<const FakeAsset *> out;
    for (const QString &href : m_roots) {
        const FakeAsset *a = find(href);
        if (a && !a->mediaSourceId.isEmpty())
            out.append(a);
    }
    return out;
}

QList<const FakeAsset *> FakeLibrary::albums() const
{
    QList<const FakeAsset *> out;
    for (const QString &href : m_albums)
        out.append(find(href));
    return out;
}

QList<const FakeAsset *> FakeLibrary::search(const QString &keywords) const
{
    QList<const FakeAsset *> out;
    const QString needle = keywords.trimmed();
    // Every name contains the empty string, so blank keywords would otherwise match every file.
    if (needle.isEmpty())
        return out;
    for (const FakeAsset &a : m_assets) {
        if (a.type != u"folder" && (a.name.contains(needle, Qt::CaseInsensitive) || a.title.contains(needle, Qt::CaseInsensitive)))
            out.append(&a);
    }
    // The hash has no useful order of its own; sorting by name, case-sensitively, gives the result
    // one.
    std::sort(out.begin(), out.end(), [](const FakeAsset *l, const FakeAsset *r) { return l->name < r->name; });
    return out;
}

// Folders and albums return early with counts and no media attributes. Everything else gets the
// file attributes, then those of its type.
XmlElement::Ptr FakeLibrary::element(const FakeAsset &a) const
{
    XmlElement::Ptr e = XmlElement::create(u"file");
    e->setAttribute(u"name", a.name);
    e->setAttribute(u"type", a.type);
    e->setAttribute(u"href", a.href);
    e->setAttribute(u"parentHref", a.parentHref);
    e->setAttribute(u"path", a.href.mid(FILES_ROOT.size() - 1));
    e->setAttribute(u"mtime", QString::number(a.mtime));
    if (a.type == u"folder") {
        int files = 0;
        int folders = 0;
        for (const QString &c : a.children) {
            const FakeAsset *child = find(c);
            // In an album each child that exists counts as a file, even a folder. Children whose
            // href no longer resolves are not counted at all.
            if (child && child->type == u"folder" && !a.album)
                ++folders;
            else if (child)
                ++files;
        }
        e->setAttribute(u"nbFiles", QString::number(files));
        e->setAttribute(u"nbFolders", QString::number(folders));
        if (!a.mediaSourceId.isEmpty())
            e->setAttribute(u"mediaSourceRoot", QStringLiteral("true"));
        if (a.album) {
            e->setAttribute(u"canDownload", QStringLiteral("true"));
            e->setAttribute(u"owner", a.owner);
            e->setAttribute(u"ownerFullName", a.ownerFullName.isEmpty() ? a.owner : a.ownerFullName);
            // The cover is whatever child comes first, so reordering an album's children changes
            // it; an empty album has no such attribute.
            if (!a.children.isEmpty())
                e->setAttribute(u"coverURI", a.children.first());
        }
        e->setAttribute(u"sharingWithDMA", QStringLiteral("inherited"));
        e->setAttribute(u"isCoreMount", QStringLiteral("true"));
        return e;
    }
    e->setAttribute(u"mimeType", a.mimeType);
    e->setAttribute(u"format", a.format);
    // Without a set byteSize this generates and keeps the whole content just to measure it, so the
    // listed size agrees with what content() returns. Listing many such files is slow.
    e->setAttribute(u"size", QString::number(a.byteSize >= 0 ? a.byteSize : content(a.href).size()));
    if (a.width > 0) {
        e->setAttribute(u"width", QString::number(a.width));
        e->setAttribute(u"height", QString::number(a.height));
    }
    if (a.type == u"audio" || a.type == u"video") {
        e->setAttribute(u"playtimeSeconds", QString::number(a.seconds));
        e->setAttribute(u"savedPosition", QString::number(a.savedPosition));
        e->setAttribute(u"bitrate", a.type == u"audio" ? QStringLiteral("128") : QStringLiteral("800"));
    }
    if (a.type == u"audio") {
        e->setAttribute(u"artist", a.artist);
        e->setAttribute(u"album", a.albumTitle);
        e->setAttribute(u"title", a.title);
        e->setAttribute(u"year", QStringLiteral("2024"));
    }
    if (a.type == u"image")
        e->setAttribute(u"timeTaken", QString::number(a.mtime));
    return e;
}

// Filters, then sorts, then cuts out the page. The order matters, because offset and startHref
// both refer to positions in the filtered and sorted list.
XmlElement::Ptr FakeLibrary::page(const FakeAsset &folder, int offset, const QString &startHref, int length,
                                  bool withFolders, const QString &mediaFilter, const QString &sort) const
{
    QList<const FakeAsset *> listed;
    for (const QString &c : folder.children) {
        const FakeAsset *child = find(c);
        if (!child)
            continue;
        if (child->type == u"folder" ? withFolders : passes(*child, mediaFilter))
            listed.append(child);
    }
    // Only "name" sorts: folders first, then names without regard to case, ties in child order.
    // Any other value keeps the order of the children, yet is still reported in the "sort"
    // attribute.
    if (sort == u"name") {
        std::stable_sort(listed.begin(), listed.end(), [](const FakeAsset *l, const FakeAsset *r) {
            const bool lf = l->type == u"folder";
            const bool rf = r->type == u"folder";
            if (lf != rf)
                return lf;
            return l->name.compare(r->name, Qt::CaseInsensitive) < 0;
        });
    }
    int start = qMax(0, offset);
    // A startHref found in the list overrides the offset. If it is not listed, perhaps because a
    // filter removed it, the offset stands.
    if (!startHref.isEmpty()) {
        for (int i = 0; i < listed.size(); ++i) {
            if (listed[i]->href == startHref) {
                start = i;
                break;
            }
        }
    }
    XmlElement::Ptr root = element(folder);
    // Counts all that passed the filters, not just this page, so a client can tell how much more
    // there is.
    root->setAttribute(u"nbFilteredAssets", QString::number(listed.size()));
    root->setAttribute(u"mediafilter", mediaFilter.isEmpty() ? QStringLiteral("all") : mediaFilter);
    root->setAttribute(u"folderfilter", withFolders ? QStringLiteral("true") : QStringLiteral("false"));
    root->setAttribute(u"sort", sort);
    root->setAttribute(u"assetsOffset", QString::number(start));
    // A negative length means up to the end. With 6 listed, offset 4 and length 10, end is 6 and
    // the page holds items 4 and 5; a start beyond the end gives no children.
    const int end = length < 0 ? int(listed.size()) : qMin<int>(int(listed.size()), start + length);
    for (int i = start; i < end; ++i)
        root->appendChild(element(*listed[i]));
    return root;
}

QByteArray FakeLibrary::thumbnail(const QString &href) const
{
    const FakeAsset *a = find(href);
    if (!a)
        return {};
    // The suffix keeps the thumbnail, web view and content of one href apart in m_bytes. The key
    // does not include the seed or size, so changes to an asset after the first request do not
    // alter its kept bytes.
    QByteArray &bytes = m_bytes[href + u"|thumb"];
    if (bytes.isEmpty())
        bytes = FakeMediaFactory::swatch(a->seed, QSize(160, 120));
    return bytes;
}

QByteArray FakeLibrary::webview(const QString &href) const
{
    const FakeAsset *a = find(href);
    if (!a)
        return {};
    QByteArray &bytes = m_bytes[href + u"|web"];
    // Each side is capped on its own: 1280x960 gives 1024x768, while 960x1280 gives 960x768. An
    // asset without a width gets 640x480.
    if (bytes.isEmpty())
        bytes = FakeMediaFactory::jpeg(a->seed, a->width > 0 ? QSize(qMin(a->width, 1024), qMin(a->height, 768)) : QSize(640, 480));
    return bytes;
}

QByteArray FakeLibrary::content(const QString &href) const
{
    const FakeAsset *a = find(href);
    if (!a || a->type == u"folder")
        return {};
    QByteArray &bytes = m_bytes[href + u"|content"];
    if (!bytes.isEmpty())
        return bytes;
    // Images and videos take their size straight from the asset, with no fallback as in webview(),
    // so width and height must be set. MP3 is tested before the general audio case, which would
    // otherwise turn it into WAV. Whatever is left becomes a PDF or a text made from the name.
    if (a->type == u"image")
        bytes = FakeMediaFactory::jpeg(a->seed, QSize(a->width, a->height), 90);
    else if (a->type == u"audio" && a->mimeType == u"audio/mpeg")
        bytes = FakeSongEncoder::mp3(a->seed, a->seconds);
    else if (a->type == u"audio")
        bytes = FakeMediaFactory::wav(a->seed, a->seconds);
    else if (a->type == u"video")
        bytes = FakeMediaFactory::avi(a->seed, QSize(a->width, a->height), int(a->seconds * 10), 10, true);
    else if (a->mimeType == u"application/pdf")
        bytes = FakeMediaFactory::pdf(a->name.toUtf8());
    else
        bytes = FakeMediaFactory::text(a->name.toUtf8());
    return bytes;
}

FakeLibrary FakeLibrary::demo(const QString &owner)
{
    FakeLibrary lib;
    auto folder = [](const QString &name, const QString &source = {}) {
        FakeAsset a;
        a.name = name;
        a.type = QStringLiteral("folder");
        a.mediaSourceId = source;
        return a;
    };
    const QString root = lib.add({}, folder(QStringLiteral("My Library"), QStringLiteral("MyLibrary"))).href;
    const QString family = lib.add({}, folder(QStringLiteral("Family Library"), QStringLiteral("FamilyLibrary"))).href;

    const QString photos = lib.add(root, folder(QStringLiteral("Photos"))).href;
    const QString holiday = lib.add(photos, folder(QStringLiteral("Holiday 2024"))).href;
    const QStringList photoNames{QStringLiteral("Beach"), QStringLiteral("Harbour"), QStringLiteral("Lighthouse"),
                                 QStringLiteral("Sunset"), QStringLiteral("Café terrace"), QStringLiteral("Old town")};
    QStringList photoHrefs;
    // Even indexes are landscape, odd ones portrait. The first four go into the holiday folder,
    // the last two directly into Photos; the albums below pick from photoHrefs by these indexes.
    for (int i = 0; i < photoNames.size(); ++i) {
        FakeAsset a;
        a.name = photoNames[i] + QStringLiteral(".jpg");
        a.type = QStringLiteral("image");
        a.mimeType = QStringLiteral("image/jpeg");
        a.format = QStringLiteral("JPEG");
        a.width = i % 2 ? 960 : 1280;
        a.height = i % 2 ? 1280 : 960;
        photoHrefs.append(lib.add(i < 4 ? holiday : photos, a).href);
    }

    const QString music = lib.add(root, folder(QStringLiteral("Music"))).href;
    const QStringList songs{QStringLiteral("Morning Tone"), QStringLiteral("Evening Tone"), QStringLiteral("Night Tone")};
    QStringList songHrefs;
    for (int i = 0; i < songs.size(); ++i) {
        FakeAsset a;
        a.name = songs[i] + QStringLiteral(".mp3");
        a.type = QStringLiteral("audio");
        a.mimeType = QStringLiteral("audio/mpeg");
        a.format = QStringLiteral("MP3");
        a.seconds = 4 + i;
        a.title = songs[i];
        a.artist = QStringLiteral("The Test Signals");
        a.albumTitle = QStringLiteral("Sine Waves");
        songHrefs.append(lib.add(music, a).href);
    }

    const QString videos = lib.add(root, folder(QStringLiteral("Videos"))).href;
    for (int i = 0; i < 2; ++i) {
        FakeAsset a;
        a.name = (i ? QStringLiteral("Bubbles") : QStringLiteral("Circles")) + QStringLiteral(".avi");
        a.type = QStringLiteral("video");
        a.mimeType = QStringLiteral("video/x-msvideo");
        a.format = QStringLiteral("AVI");
        a.width = 320;
        a.height = 240;
        a.seconds = 3;
        lib.add(videos, a);
    }

    const QString docs = lib.add(root, folder(QStringLiteral("Documents"))).href;
    {
        FakeAsset a;
        a.name = QStringLiteral("Manual.pdf");
        a.type = QStringLiteral("document");
        a.mimeType = QStringLiteral("application/pdf");
        a.format = QStringLiteral("PDF");
        lib.add(docs, a);
        // The second document reuses the first one's object; its href and seed are still unset
        // here, so it gets its own.
        a.name = QStringLiteral("Shopping list.txt");
        a.mimeType = QStringLiteral("text/plain");
        a.format = QStringLiteral("TXT");
        lib.add(docs, a);
    }
    QString gardenPhoto;
    {
        FakeAsset a;
        a.name = QStringLiteral("Grandma's garden.jpg");
        a.type = QStringLiteral("image");
        a.mimeType = QStringLiteral("image/jpeg");
        a.format = QStringLiteral("JPEG");
        a.width = 1024;
        a.height = 768;
        gardenPhoto = lib.add(family, a).href;
    }

    // Albums hold references to files elsewhere; the fake keeps them as children.
    FakeAsset best = folder(QStringLiteral("Best of the holiday"));
    best.album = true;
    best.owner = owner;
    const QString bestHref = lib.add({}, best).href;
    // Sunset, Beach and Lighthouse, with Sunset as the cover. The hrefs are appended directly
    // because add() would store new nodes; this way each photo keeps its folder as parentHref.
    for (int i : {3, 0, 2})
        lib.find(bestHref)->children.append(photoHrefs[i]);
    FakeAsset mix = folder(QStringLiteral("Road trip mix"));
    mix.album = true;
    mix.owner = owner;
    const QString mixHref = lib.add({}, mix).href;
    lib.find(mixHref)->children = songHrefs;

    // The family's own things, all kinds side by side, after the albums so that every node
    // made before keeps its seed (and its colours).
    {
        FakeAsset photo;
        photo.name = QStringLiteral("Picnic.jpg");
        photo.type = QStringLiteral("image");
        photo.mimeType = QStringLiteral("image/jpeg");
        photo.format = QStringLiteral("JPEG");
        photo.width = 1280;
        photo.height = 960;
        lib.add(family, photo);
        FakeAsset song;
        song.name = QStringLiteral("Lullaby.mp3");
        song.type = QStringLiteral("audio");
        song.mimeType = QStringLiteral("audio/mpeg");
        song.format = QStringLiteral("MP3");
        song.seconds = 5;
        song.title = QStringLiteral("Lullaby");
        song.artist = QStringLiteral("The Test Signals");
        song.albumTitle = QStringLiteral("Bedtime");
        lib.add(family, song);
        FakeAsset video;
        video.name = QStringLiteral("Birthday.avi");
        video.type = QStringLiteral("video");
        video.mimeType = QStringLiteral("video/x-msvideo");
        video.format = QStringLiteral("AVI");
        video.width = 320;
        video.height = 240;
        video.seconds = 3;
        lib.add(family, video);
        FakeAsset doc;
        doc.name = QStringLiteral("Recipes.pdf");
        doc.type = QStringLiteral("document");
        doc.mimeType = QStringLiteral("application/pdf");
        doc.format = QStringLiteral("PDF");
        lib.add(family, doc);
    }

    // Albums of another member of the household, one of them still empty: the gallery has
    // two owners.
    FakeAsset garden = folder(QStringLiteral("Garden days"));
    garden.album = true;
    garden.owner = QStringLiteral("rose");
    garden.ownerFullName = QStringLiteral("Rose Demo");
    const QString gardenHref = lib.add({}, garden).href;
    // Mixes a photo of the Family Library, which becomes the cover, with Harbour, Café terrace and
    // Old town from My Library.
    lib.find(gardenHref)->children = {gardenPhoto, photoHrefs[1], photoHrefs[4], photoHrefs[5]};
    // The children above went to the stored album, not to this local object, so the copy starts
    // with no children and no href and takes over just the album flag and the owner.
    FakeAsset empty = garden;
    empty.name = QStringLiteral("Empty for now");
    lib.add({}, empty);
    return lib;
}

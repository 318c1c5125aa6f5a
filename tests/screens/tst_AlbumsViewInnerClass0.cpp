/*
 * Feeds hand-built albums to a tile and compares what its three pictures and its label show with
 * expected words and URLs. An XML listing is turned into an album by the same builder that reads
 * folder listings, bind() hands it to the tile, and shown() reduces each picture to a string that
 * can be compared. The URL context set before each test fixes the server address and session id,
 * so the expected URLs can be written out in full. The later tests change an album after it is
 * bound, to see whether the tile follows it.
 */
#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "platform/StyleManager.h"
#include "remote/ToolBox.h"
#include "screens/AlbumsViewInnerClass0.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/pictures/OvFillImage.h"

#include "ui/KitTestSupport.h"

#include <QLabel>
#include <QtTest>

namespace {
const QString BASE = QStringLiteral("http://10.0.0.7:8080");
const QString ALBUM = QStringLiteral("/api/2.0/rest/albums/trip");
// Photo addresses are built from this both in album() and in the expected URLs, so the two sides
// agree by construction.
const QString FILES = QStringLiteral("/api/2.0/rest/files/MyLibrary/Photos/");

// An album of `count` photos p1 ... pN (p1 its cover), with the first `loaded` of them in
// its child list.
std::shared_ptr<AlbumVO> album(int count, int loaded, bool namesCover = true)
{
    // `count` becomes the album's stated size while `loaded` decides how many children exist, so
    // album(3, 0) stands for an album known to hold three photos whose listing has not come yet.
    XmlElement::Ptr root = XmlElement::create(u"file");
    root->setAttribute(u"type", QStringLiteral("folder"));
    root->setAttribute(u"canDownload", QStringLiteral("true"));
    root->setAttribute(u"name", QStringLiteral("Trip"));
    root->setAttribute(u"href", ALBUM);
    root->setAttribute(u"nbFiles", QString::number(count));
    root->setAttribute(u"nbFolders", QStringLiteral("0"));
    if (count > 0 && namesCover)
        root->setAttribute(u"coverURI", QString(FILES + QStringLiteral("p1")));
    // A page of the device names its filter; only then is its child list merged.
    if (loaded > 0)
        root->setAttribute(u"mediafilter", QStringLiteral("all"));
    for (int i = 1; i <= loaded; ++i) {
        XmlElement::Ptr photo = XmlElement::create(u"file");
        photo->setAttribute(u"type", QStringLiteral("image"));
        photo->setAttribute(u"name", QStringLiteral("p%1.jpg").arg(i));
        photo->setAttribute(u"href", QString(FILES + QStringLiteral("p%1").arg(i)));
        // The time differs per photo and returns in its thumbnail URL: p2 has 1700000002, which
        // thumbnail(2) expects as lastModified.
        photo->setAttribute(u"mtime", QString::number(1700000000 + i));
        root->appendChild(photo);
    }
    return std::dynamic_pointer_cast<AlbumVO>(ToolBox::buildAssetVO(root, 0, false));
}

// The URL expected for a picture taken from a child item. It carries the item's mtime, unlike the
// URL of a cover known only by its coverURI, so a comparison also tells which of the two the tile
// used.
QString thumbnail(int photo)
{
    return BASE + FILES
           + QStringLiteral("p%1/thumbnail?lastModified=%2&VARODADIID=sid").arg(photo).arg(1700000000 + photo);
}
} // namespace

class TestAlbumsViewInnerClass0 : public QObject
{
    Q_OBJECT

private:
    kittest::CountingLoader m_loader;

    // What a picture shows: "hidden", "empty album", the URL, or "another picture".
    static QString shown(const OvFillImage *thumb)
    {
        // A hidden picture that still holds a source gets its own word, so a tile that hides a
        // picture without clearing it fails the comparison with "hidden".
        if (thumb->isHidden())
            return thumb->source().isNone() ? QStringLiteral("hidden") : QStringLiteral("hidden with a source");
        if (thumb->source().isExternal())
            return thumb->source().urlText();
        // Pictures are compared by their pixels, after the check that there is a picture at all;
        // anything else falls through to "another picture", which no test expects.
        if (thumb->source().isPicture()
            && thumb->source().picture().toImage()
                   == AssetIconFactory::globalPicture(QStringLiteral("albumIconEmpty")).toImage())
            return QStringLiteral("empty album");
        return QStringLiteral("another picture");
    }

    void bind(AlbumsViewInnerClass0 &tile, const std::shared_ptr<AlbumVO> &album)
    {
        // The loader goes in before the album, so it is already in place when the data makes the
        // tile ask for pictures. The fixed size gives the geometry checks a known area to work in.
        tile.setContentLoader(&m_loader);
        tile.resize(480, 250);
        tile.setData(QVariant::fromValue(album));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(StyleManager::instance().loadStyleSheet(QStringLiteral(":/styles/kit.css"))); }
    void init()
    {
        // Set anew for each test and taken away in cleanup(), since the provider is shared by the
        // whole process.
        ToolBox::setUrlContextProvider([] { return ToolBox::UrlContext{BASE, QStringLiteral("sid"), true}; });
    }
    void cleanup() { ToolBox::setUrlContextProvider({}); }

    void tileTable_data()
    {
        // The cover's URL has no lastModified, because the coverURI attribute brings no
        // modification time with it.
        const QString cover = BASE + FILES + QStringLiteral("p1/thumbnail?VARODADIID=sid");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("thumb1");
        QTest::addColumn<QString>("thumb2");
        QTest::addColumn<QString>("thumb3");
        QTest::addColumn<QString>("label");
        QTest::newRow("no items") << 0 << 0 << "empty album"
                                  << "hidden"
                                  << "hidden"
                                  << "Trip (0)";
        QTest::newRow("one item") << 1 << 1 << cover << "hidden"
                                  << "hidden"
                                  << "Trip (1)";
        QTest::newRow("two items") << 2 << 2 << cover << thumbnail(2) << "hidden"
                                   << "Trip (2)";
        QTest::newRow("three items") << 3 << 3 << cover << thumbnail(2) << thumbnail(3) << "Trip (3)";
        // Five photos still fill just three pictures; the label alone tells the full number.
        QTest::newRow("five items") << 5 << 5 << cover << thumbnail(2) << thumbnail(3) << "Trip (5)";
        // The cover and the number come from the album's own attributes, so they show before any
        // child exists, while the second and third pictures need children.
        QTest::newRow("three items, page not arrived") << 3 << 0 << cover << "hidden"
                                                       << "hidden"
                                                       << "Trip (3)";
    }
    void tileTable()
    {
        QFETCH(int, count);
        QFETCH(int, loaded);
        QFETCH(QString, thumb1);
        QFETCH(QString, thumb2);
        QFETCH(QString, thumb3);
        QFETCH(QString, label);
        AlbumsViewInnerClass0 tile;
        bind(tile, album(count, loaded));
        QCOMPARE(shown(tile.thumb1()), thumb1);
        QCOMPARE(shown(tile.thumb2()), thumb2);
        QCOMPARE(shown(tile.thumb3()), thumb3);
        QCOMPARE(tile.albumLabel()->text(), label);
    }

    // An album whose cover the device does not name shows its first item's picture.
    void anAlbumWithoutACoverShowsItsFirstItem()
    {
        AlbumsViewInnerClass0 tile;
        bind(tile, album(3, 3, false));
        // With no coverURI the first picture comes from child p1, hence the URL with
        // lastModified=1700000001 and not the plain cover URL of the table.
        QCOMPARE(shown(tile.thumb1()), thumbnail(1));
        QCOMPARE(shown(tile.thumb2()), thumbnail(2));
    }

    // The album's first page arrives after the tile is drawn: the second and third pictures
    // appear, and the cover and label stay, without the tile being given the album again.
    void theFirstPageFillsTheTileInPlace()
    {
        const auto shared = album(3, 0);
        AlbumsViewInnerClass0 tile;
        bind(tile, shared);
        // The cover's box is kept from before the page arrives, to compare its size once the other
        // two pictures have appeared.
        const QRect coverBox = tile.thumb1()->geometry();
        QCOMPARE(shown(tile.thumb2()), QStringLiteral("hidden"));
        // The merge goes into the very object the tile holds, and setData() is not called again,
        // so the checks below pass only if the tile reacts to the album's own change.
        shared->updateVO(*album(3, 3), 0);
        QCOMPARE(shown(tile.thumb2()), thumbnail(2));
        QCOMPARE(shown(tile.thumb3()), thumbnail(3));
        QCOMPARE(tile.albumLabel()->text(), QStringLiteral("Trip (3)"));
        // The two pictures stand at the cover's right, within the tile.
        QVERIFY(tile.thumb2()->geometry().left() > tile.thumb1()->geometry().right());
        QVERIFY(tile.rect().contains(tile.thumb3()->geometry()));
        QCOMPARE(tile.thumb1()->geometry().size(), coverBox.size());
    }

    // A tile given another album stops following the first one.
    void aRecycledTileFollowsOnlyItsNewAlbum()
    {
        const auto first = album(3, 0);
        AlbumsViewInnerClass0 tile;
        bind(tile, first);
        tile.setData(QVariant::fromValue(album(1, 1)));
        // The first album is kept alive by `first` and now gains three children. A tile still
        // listening to it would show a second picture or the label "Trip (3)".
        first->updateVO(*album(3, 3), 0);
        QCOMPARE(shown(tile.thumb2()), QStringLiteral("hidden"));
        QCOMPARE(tile.albumLabel()->text(), QStringLiteral("Trip (1)"));
    }
};

QTEST_MAIN(TestAlbumsViewInnerClass0)
#include "tst_AlbumsViewInnerClass0.moc"

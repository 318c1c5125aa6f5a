/*
 * Puts folders with chosen children into the two-slot folder picture and the tile around it, then
 * reads back what the widgets show. The helpers build a FolderVO from short texts, and shown()
 * turns a slot's view and source back into a word or URL, so the tables can compare plain strings.
 * init() installs a URL context before a test or table row runs and cleanup() removes it, which
 * fixes the host and session id in the expected thumbnail URLs. The later tests change a folder
 * after it was handed over, to check that picture and tile follow their record and let go of it
 * when they get another.
 */
#include "model/AudioVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "platform/ResourceManager.h"
#include "remote/ToolBox.h"
#include "ui/lists/FolderThumbnail.h"
#include "ui/pictures/FolderThumbnailImage.h"
#include "ui/pictures/OvFillImage.h"
#include "ui/pictures/OvImage.h"

#include "ui/KitTestSupport.h"

#include <QLabel>
#include <QtTest>

namespace {
const QString BASE = QStringLiteral("http://10.0.0.7:8080");

// A kind not named here, such as "photo", ends in the last branch and gives an ImageVO. The fixed
// modification time comes back as the lastModified value in the expected URLs.
AssetVO::Ptr child(const QString &kind, const QString &name)
{
    AssetVO::Ptr node;
    if (kind == QLatin1String("folder"))
        node = FolderVO::create();
    else if (kind == QLatin1String("song"))
        node = AudioVO::create();
    else if (kind == QLatin1String("document"))
        node = FileVO::create();
    else
        node = ImageVO::create();
    node->setName(name);
    node->setHref(QStringLiteral("/api/2.0/rest/files/MyLibrary/") + name);
    node->setLastModified(QStringLiteral("1700000000"));
    return node;
}

// Entries given as "kind:name", "-" for a slot not loaded yet.
std::shared_ptr<FolderVO> folderOf(const QStringList &entries)
{
    auto folder = FolderVO::create();
    // The list gets its full length first, because setAt() then fills positions that exist. A "-"
    // entry is passed over and stays as fill() left it.
    folder->getchildren()->fill(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        // Split at the first colon: "document:m.pdf" gives the kind "document" and the name
        // "m.pdf". The second section runs to the end, so a name may itself contain a colon.
        if (entries[i] != QLatin1String("-"))
            folder->getchildren()->setAt(i, child(entries[i].section(u':', 0, 0), entries[i].section(u':', 1)));
    }
    return folder;
}
} // namespace

class TestFolderThumbnailImage : public QObject
{
    Q_OBJECT

private:
    // A member, so it outlives the pictures and tiles that the tests build on the stack and hand
    // its address to.
    kittest::CountingLoader m_loader;

    // What a slot shows: "hidden", "closed", "iPhone" or the URL.
    QString shown(FolderThumbnailImage &image, int slot)
    {
        // The tests never show the picture as a window, so isVisible() would be false for both
        // slots. isHidden() tells a slot that was hidden on purpose from one that merely has an
        // unshown parent.
        QWidget *view = slot == 1 ? image.thumbnail1View() : image.thumbnail2View();
        const OvImageSource &source = (slot == 1 ? image.thumb1() : image.thumb2())->source();
        // A hidden slot that still holds a source gives a text no table row expects, so a leftover
        // source fails the test.
        if (view->isHidden())
            return source.isNone() ? QStringLiteral("hidden") : QStringLiteral("hidden with a source");
        if (source.isExternal())
            return source.urlText();
        // QPixmap has no comparison by content, so the pictures are compared as images.
        const QImage picture = source.picture().toImage();
        if (picture == image.iPhoneIcon().toImage())
            return QStringLiteral("iPhone");
        // The closed folder has a picture for small and one for medium. A slot showing the icon of
        // the wrong size ends as "another picture" and fails.
        if (picture
            == (image.size() == FolderThumbnailImage::SIZE_SMALL ? image.folderClosedIconSmall()
                                                                 : image.folderClosedIconMedium())
                   .toImage())
            return QStringLiteral("closed");
        return QStringLiteral("another picture");
    }

private Q_SLOTS:
    void init()
    {
        ToolBox::setUrlContextProvider([] { return ToolBox::UrlContext{BASE, QStringLiteral("sid"), true}; });
    }
    void cleanup() { ToolBox::setUrlContextProvider({}); }

    void slotTable_data()
    {
        // The placeholder takes the child's name; the time comes from child() and the session id
        // from init().
        const QString url =
            BASE + QStringLiteral("/api/2.0/rest/files/MyLibrary/%1/thumbnail?lastModified=1700000000&VARODADIID=sid");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("slot1");
        QTest::addColumn<QString>("slot2");
        QTest::newRow("no children") << "medium" << QStringList{} << "hidden"
                                     << "hidden";
        QTest::newRow("one loaded child") << "medium" << QStringList{"photo:a.jpg"} << url.arg("a.jpg") << "hidden";
        // Slot and entry are tied by index: while entry 0 is missing, b.jpg does not move up into
        // slot 1, and c.jpg at index 2 has no slot.
        QTest::newRow("entry 0 not loaded, entry 1 loaded")
            << "small" << QStringList{"-", "photo:b.jpg", "photo:c.jpg"} << "hidden" << url.arg("b.jpg");
        // Documents and songs get a thumbnail URL just as photos do. The third entry is there to
        // show up if one of the first two were passed over.
        QTest::newRow("no type is skipped") << "medium" << QStringList{"document:m.pdf", "song:s.mp3", "photo:x.jpg"}
                                            << url.arg("m.pdf") << url.arg("s.mp3");
        QTest::newRow("iPhone, medium") << "medium" << QStringList{"folder:iPhone", "folder:Music"} << "iPhone"
                                        << "closed";
        QTest::newRow("iPhone, small") << "small" << QStringList{"folder:Music", "folder:iPhone"} << "closed"
                                       << "iPhone";
        // The name is compared with its case, so neither spelling gets the iPhone icon.
        QTest::newRow("iphone is a folder") << "small" << QStringList{"folder:iphone", "folder:IPhone"} << "closed"
                                            << "closed";
        // A folder slot needs an icon made for the size, and "large" has none. A thumbnail URL
        // does not depend on the size, so the photo still shows.
        QTest::newRow("other size hides folder slots only")
            << "large" << QStringList{"folder:Music", "photo:a.jpg"} << "hidden" << url.arg("a.jpg");
    }

    void slotTable()
    {
        QFETCH(QString, size);
        QFETCH(QStringList, entries);
        QFETCH(QString, slot1);
        QFETCH(QString, slot2);
        FolderThumbnailImage image;
        // The loader is set before the source, so that thumbnail URLs are requested from the
        // test's loader.
        image.setContentLoader(&m_loader);
        image.setSize(size);
        image.setSource(folderOf(entries));
        QCOMPARE(shown(image, 1), slot1);
        QCOMPARE(shown(image, 2), slot2);
        // getThumb1 and getThumb2 answer the same and leave the views as they found them.
        QCOMPARE(image.getThumb1(image.source()).isNone(), slot1 == QLatin1String("hidden"));
        QCOMPARE(image.getThumb2(image.source()).isNone(), slot2 == QLatin1String("hidden"));
        // The back and front of the folder are drawn for the two known sizes; for "large" both
        // labels must stay without a pixmap.
        const bool known = size == QLatin1String("small") || size == QLatin1String("medium");
        QCOMPARE(image.folderBackImage()->pixmap().isNull(), !known);
        QCOMPARE(image.folderFrontImage()->pixmap().isNull(), !known);
    }

    void slotsFollowTheChildListWithoutANewTile()
    {
        FolderThumbnailImage image;
        image.setContentLoader(&m_loader);
        image.setSize(FolderThumbnailImage::SIZE_MEDIUM);
        auto folder = FolderVO::create();
        image.setSource(folder);
        QCOMPARE(shown(image, 1), QStringLiteral("hidden"));
        // The first page: the list is sized with empty entries, then the entries are set.
        folder->getchildren()->fill(30);
        QCOMPARE(shown(image, 2), QStringLiteral("hidden"));
        // Entry 1 arrives before entry 0, so slot 2 has to fill while slot 1 stays hidden.
        folder->getchildren()->setAt(1, child(QStringLiteral("folder"), QStringLiteral("Trips")));
        QCOMPARE(shown(image, 1), QStringLiteral("hidden"));
        QCOMPARE(shown(image, 2), QStringLiteral("closed"));
        folder->getchildren()->setAt(0, child(QStringLiteral("folder"), QStringLiteral("iPhone")));
        QCOMPARE(shown(image, 1), QStringLiteral("iPhone"));
        folder->getchildren()->clear();
        QCOMPARE(shown(image, 1), QStringLiteral("hidden"));
        QCOMPARE(shown(image, 2), QStringLiteral("hidden"));
        // Another folder: its own slots; the first one is not watched any more.
        auto other = FolderVO::create();
        // The source is replaced before the first folder grows. If that folder were still watched,
        // "Old" would turn up in slot 1 as a closed folder.
        image.setSource(other);
        folder->getchildren()->fill(1);
        folder->getchildren()->setAt(0, child(QStringLiteral("folder"), QStringLiteral("Old")));
        QCOMPARE(shown(image, 1), QStringLiteral("hidden"));
    }

    void layoutRecords_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QList<int>>("numbers");
        // The numbers stand in the order in which layoutRecords() lists the fields. Here that is a
        // 65 by 65 thumbnail, masks 40 and 50 wide, thumbnails at x 5 and 0 and y 5, and masks at
        // x 20 and 30 and y 0.
        QTest::newRow("small") << "small" << QList<int>{65, 65, 40, 50, 5, 0, 5, 20, 30, 0};
        QTest::newRow("medium") << "medium" << QList<int>{200, 200, 140, 150, 30, 0, 25, 60, 80, 0};
        // An empty list stands for no record at all, which is the answer for an unknown size.
        QTest::newRow("other") << "big" << QList<int>{};
    }

    void layoutRecords()
    {
        QFETCH(QString, size);
        QFETCH(QList<int>, numbers);
        const auto record = FolderThumbnailImage::getThumbnailLayoutProperties(size);
        QCOMPARE(record.has_value(), !numbers.isEmpty());
        if (!record)
            return;
        const auto &r = *record;
        // The extra parentheses keep the preprocessor from taking the commas inside the braces as
        // macro arguments.
        QCOMPARE((QList<int>{r.thumbnailWidth, r.thumbnailHeight, r.thumbnail1MaskWidth, r.thumbnail2MaskWidth,
                             r.thumbnail1XPos, r.thumbnail2XPos, r.thumbnailYPos, r.thumbnail1MaskXPos,
                             r.thumbnail2MaskXPos, r.thumbnailMaskYPos}),
                 numbers);
        // A default-built record holds -1, which tells an unset position from the real 0 that both
        // sizes use.
        QCOMPARE(FolderThumbnailLayoutProperties().thumbnailMaskYPos, -1);
    }

    void theTileShowsTheCountsAndFollowsTheRecord()
    {
        FolderThumbnail tile;
        tile.image()->setContentLoader(&m_loader);
        auto root = FolderVO::create();
        root->setName(QStringLiteral("My Library"));
        root->setMediaSourceRoot(true);
        tile.setData(QVariant::fromValue(root));
        // The words come from the same bundle the tile is expected to use, so a changed wording
        // does not break the test.
        const QString files = ResourceManager::instance().getString(
            QStringLiteral("resources"), QStringLiteral("common.views.folderThumbnail.files"));
        const QString folders = ResourceManager::instance().getString(
            QStringLiteral("resources"), QStringLiteral("common.views.folderThumbnail.folders"));
        // Guards the later comparison: with empty words it could pass although the resources were
        // missing.
        QVERIFY(!files.isEmpty() && !folders.isEmpty());
        // No listing has reached it: it has no counts to show, not even "(0 files, 0 folders)".
        QCOMPARE(tile.detailsLabel()->text(), QString());
        QCOMPARE(tile.nameLabel()->text(), QStringLiteral("My Library"));
        // The first reply fills the type and the counts of the same record.
        root->setHref(QStringLiteral("/api/2.0/rest/files/my-library"));
        root->setType(QStringLiteral("folder"));
        root->setNumberFiles(12);
        root->setNumberFolders(3);
        // Passes without a second setData(), so the label must have been updated by the record's
        // own changes: 12 files and 3 folders.
        QCOMPARE(tile.detailsLabel()->text(), QStringLiteral("(12 %1, 3 %2)").arg(files, folders));
        // A tile given another folder lets go of the first.
        tile.setData(QVariant::fromValue(FolderVO::create()));
        // The new folder has no counts, so any text in the label after this line would have come
        // from the old record.
        root->setNumberFiles(13);
        QCOMPARE(tile.detailsLabel()->text(), QString());
        // An empty label alone would not show that the listener is gone, so the old record is
        // asked directly.
        QVERIFY(!root->hasEventListener(QStringLiteral("propertyChange")));
    }
};

// The macro supplies main() with an application object, which widgets need. The moc output is
// included below it because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFolderThumbnailImage)
#include "tst_FolderThumbnailImage.moc"

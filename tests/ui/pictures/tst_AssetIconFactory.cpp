#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/AudioVO.h"
#include "model/BackupAssetVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MediaAssetVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/VideoVO.h"
#include "platform/StyleManager.h"
#include "remote/ToolBox.h"
#include "ui/lists/OvIconItemRenderer.h"
#include "ui/pictures/AssetIconFactory.h"

#include "ui/KitTestSupport.h"

#include <QtTest>

namespace {
const QStringList STYLES{QStringLiteral("photoIcon"), QStringLiteral("photoIconLoading"),
                                                                     QStringLiteral("musicIcon"), QStringLiteral("musicIconLoading"),
                                                                                                                 QStringLiteral("videoIcon"), QStringLiteral("videoIconLoading"),
                                                                                                                                                             QStringLiteral("docIcon"),   QStringLiteral("docIconLoading")};

// Each style a picture of a colour of its own, so that a picture tells which style it came from.
QColor colourOf(const QString &style)
{
    return QColor(QColor::fromHsv(int(STYLES.indexOf(style)) * 40, 200, 200).rgb());
}
} // namespace

class TestAssetIconFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        for (const QString &style : STYLES)
            StyleManager::instance().setStyle(Constants::GLOBAL_CSS_DECL, style, kittest::solid(colourOf(style)));
    }
    void cleanup()
    {
        StyleManager::instance().clear();
        ToolBox::setUrlContextProvider({});
    }

    void picturesByAssetClass_data()
    {
        QTest::addColumn<AssetVO::Ptr>("asset");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("loading");
        QTest::newRow("photo") << AssetVO::Ptr(ImageVO::create()) << "photoIcon"
                               << "photoIconLoading";
        QTest::newRow("song") << AssetVO::Ptr(AudioVO::create()) << "musicIcon"
                              << "musicIconLoading";
        QTest::newRow("video") << AssetVO::Ptr(VideoVO::create()) << "videoIcon"
                               << "videoIconLoading";
        QTest::newRow("document") << AssetVO::Ptr(FileVO::create()) << "docIcon"
                                  << "docIconLoading";
        QTest::newRow("folder") << AssetVO::Ptr(FolderVO::create()) << "photoIcon"
                                << "photoIconLoading";
        QTest::newRow("album") << AssetVO::Ptr(AlbumVO::create()) << "photoIcon"
                               << "photoIconLoading";
        QTest::newRow("no asset") << AssetVO::Ptr() << "photoIcon"
                                  << "photoIconLoading";
    }

    void picturesByAssetClass()
    {
        QFETCH(AssetVO::Ptr, asset);
        QFETCH(QString, type);
        QFETCH(QString, loading);
        QCOMPARE(AssetIconFactory::getAssetIconSource(asset.get()).toImage().pixelColor(0, 0), colourOf(type));
        QCOMPARE(AssetIconFactory::getLoadingAssetIconSource(asset.get()).toImage().pixelColor(0, 0),
                 colourOf(loading));
    }

    void aStyleThatIsNotSetGivesNoPicture()
    {
        StyleManager::instance().clearStyle(Constants::GLOBAL_CSS_DECL, QStringLiteral("musicIconLoading"));
        QVERIFY(AssetIconFactory::getLoadingAssetIconSource(AudioVO::create().get()).isNull());
        QVERIFY(!AssetIconFactory::getAssetIconSource(AudioVO::create().get()).isNull());
    }

    void theShippedStyleSheetNamesA128PictureForEveryStyle()
    {
        StyleManager::instance().clear();
        QVERIFY(StyleManager::instance().loadStyleSheet(QStringLiteral(":/styles/kit.css")));
        for (const QString &style : STYLES) {
            const QPixmap picture = AssetIconFactory::globalPicture(style);
            QVERIFY2(!picture.isNull(), qPrintable(style));
            QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(128, 128));
        }
        // Type and loading pictures of a kind differ.
        QVERIFY(AssetIconFactory::globalPicture(
            QStringLiteral("musicIcon")).toImage()
            != AssetIconFactory::globalPicture(QStringLiteral("musicIconLoading")).toImage());
    }

    // A list item of any record class of the asset tree keeps its fields and its icon.
    void listItemsOfAnyRecordClassAreAssets_data()
    {
        QTest::addColumn<QVariant>("item");
        QTest::addColumn<QString>("loading");
        const auto named = [](auto asset) {
            asset->setName(QStringLiteral("Item"));
            return asset;
        };
        QTest::newRow("asset") << QVariant::fromValue(AssetVO::Ptr(named(VideoVO::create()))) << "videoIconLoading";
        QTest::newRow("folder") << QVariant::fromValue(named(FolderVO::create())) << "photoIconLoading";
        QTest::newRow("album") << QVariant::fromValue(named(AlbumVO::create())) << "photoIconLoading";
        QTest::newRow("backup") << QVariant::fromValue(named(BackupAssetVO::create())) << "photoIconLoading";
        QTest::newRow("photo") << QVariant::fromValue(named(ImageVO::create())) << "photoIconLoading";
        QTest::newRow("song") << QVariant::fromValue(named(AudioVO::create())) << "musicIconLoading";
        QTest::newRow("video") << QVariant::fromValue(named(VideoVO::create())) << "videoIconLoading";
        QTest::newRow("document") << QVariant::fromValue(named(FileVO::create())) << "docIconLoading";
        QTest::newRow("media record") << QVariant::fromValue(std::shared_ptr<MediaAssetVO>(named(FileVO::create())))
                                      << "docIconLoading";
        QTest::newRow("multimedia record")
            << QVariant::fromValue(std::shared_ptr<MultimediaAssetVO>(named(AudioVO::create()))) << "musicIconLoading";
    }

    void listItemsOfAnyRecordClassAreAssets()
    {
        QFETCH(QVariant, item);
        QFETCH(QString, loading);
        const AssetVO::Ptr asset = AssetIconFactory::toAsset(item);
        QVERIFY(asset);
        QCOMPARE(OvIconItemRenderer::itemField(item, QStringLiteral("name")).toString(), QStringLiteral("Item"));
        QCOMPARE(AssetIconFactory::loadingPlaceholder(item).toImage(), kittest::solid(colourOf(loading)).toImage());
    }

    void emptySlotsAndOtherItemsAreNoAssets()
    {
        QVERIFY(!AssetIconFactory::toAsset(QVariant::fromValue(AssetVO::Ptr())));
        QVERIFY(!AssetIconFactory::toAsset(QVariant::fromValue(std::shared_ptr<AudioVO>())));
        QVERIFY(!AssetIconFactory::toAsset(QStringLiteral("Albums")));
        QVERIFY(!AssetIconFactory::toAsset(QVariant()));
    }

    void assetIconRule_data()
    {
        QTest::addColumn<QVariant>("item");
        QTest::addColumn<QString>("expected"); // "folder", "iPhone", "none" or the URL
        const auto named = [](AssetVO::Ptr asset, const QString &name, const QString &mtime) {
            asset->setName(name);
            asset->setHref(QStringLiteral("/api/2.0/rest/files/MyLibrary/") + name);
            asset->setLastModified(mtime);
            return QVariant::fromValue(asset);
        };
        const QString base = QStringLiteral("http://10.0.0.7:8080/api/2.0/rest/files/MyLibrary/");
        QTest::newRow("folder named iPhone") << named(FolderVO::create(), "iPhone", "1") << "iPhone";
        QTest::newRow("iphone in other case is a folder") << named(FolderVO::create(), "iphone", "1") << "folder";
        QTest::newRow("IPHONE in other case is a folder") << named(FolderVO::create(), "IPHONE", "1") << "folder";
        QTest::newRow("folder") << named(FolderVO::create(), "Photos", "1") << "folder";
        QTest::newRow("photo") << named(ImageVO::create(), "a b.jpg", "1700000000")
                               << base + "a%20b.jpg/thumbnail?lastModified=1700000000&VARODADIID=s+1";
        QTest::newRow("song, time escaped")
            << named(AudioVO::create(), "t.mp3", "2024-01-02 03:04")
            << base + "t.mp3/thumbnail?lastModified=2024-01-02%2003%3A04&VARODADIID=s+1";
        QTest::newRow("document without a time")
            << named(FileVO::create(), "m.pdf", "") << base + "m.pdf/thumbnail?lastModified=&VARODADIID=s+1";
        QTest::newRow("album") << named(AlbumVO::create(), "Trip", "9")
                               << base + "Trip/thumbnail?lastModified=9&VARODADIID=s+1";
        QTest::newRow("empty slot") << QVariant::fromValue(AssetVO::Ptr()) << "none";
        QTest::newRow("no asset") << QVariant(QStringLiteral("Albums")) << "none";
    }

    void assetIconRule()
    {
        QFETCH(QVariant, item);
        QFETCH(QString, expected);
        ToolBox::setUrlContextProvider([] {
            return ToolBox::UrlContext{QStringLiteral("http://10.0.0.7:8080"), QStringLiteral("s+1"), true};
        });
        const OvImageSource icon = AssetIconFactory::assetIconFunction(item);
        if (expected == QLatin1String("none"))
            QVERIFY(icon.isNone());
        else if (expected == QLatin1String("folder"))
            QCOMPARE(icon.picture().toImage(), AssetIconFactory::folderIcon().toImage());
        else if (expected == QLatin1String("iPhone"))
            QCOMPARE(icon.picture().toImage(), AssetIconFactory::iPhoneIcon().toImage());
        else
            QCOMPARE(icon.urlText(), expected);
        QVERIFY(!AssetIconFactory::folderIcon().isNull() && !AssetIconFactory::iPhoneIcon().isNull());
    }

    void thePlaceholderIsTheLoadingPictureOfTheItem()
    {
        QCOMPARE(AssetIconFactory::loadingPlaceholder(QVariant::fromValue(AssetVO::Ptr(AudioVO::create()))).toImage(),
                 kittest::solid(colourOf(QStringLiteral("musicIconLoading"))).toImage());
        QCOMPARE(AssetIconFactory::loadingPlaceholder(
            QStringLiteral("no asset")).toImage(),
            kittest::solid(colourOf(QStringLiteral("photoIconLoading"))).toImage());
    }
};

QTEST_MAIN(TestAssetIconFactory)
#include "tst_AssetIconFactory.moc"

/*
 * Checks which picture AssetIconFactory gives for an asset, and how it turns list item values into
 * assets. The pictures come from the shared StyleManager, so the tests work by changing its global
 * declaration and then asking the factory. Before each test function or data row, every style gets
 * a plain colour, and afterwards the manager is emptied. One test drops those colours and loads
 * the real style sheet instead.
 */
#include "model/AlbumVO.h"
#include "model/AudioVO.h"
#include "model/FileVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/VideoVO.h"
#include "platform/StyleManager.h"
#include "common/Constants.h"
#include "ui/AssetIconFactory.h"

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
    // Hues are 40 degrees apart, so "photoIcon" (index 0) gets 0 and "docIconLoading" (index 7)
    // gets 280. The trip through rgb() matters: QColor equality also compares the colour model, so
    // an HSV colour would never equal the RGB one that pixelColor() returns.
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
    void cleanup() { StyleManager::instance().clear(); }

    void picturesByAssetClass_data()
    {
        QTest::addColumn<AssetVO::Ptr>("asset");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("loading");
        // The cast is needed because the value streamed in must have exactly the column's type.
        QTest::newRow("photo") << AssetVO::Ptr(ImageVO::create()) << "photoIcon" << "photoIconLoading";
        QTest::newRow("song") << AssetVO::Ptr(AudioVO::create()) << "musicIcon" << "musicIconLoading";
        QTest::newRow("video") << AssetVO::Ptr(VideoVO::create()) << "videoIcon" << "videoIconLoading";
        QTest::newRow("document") << AssetVO::Ptr(FileVO::create()) << "docIcon" << "docIconLoading";
        // Folders, albums and a null asset have no style of their own here and are expected to
        // show the photo pictures.
        QTest::newRow("folder") << AssetVO::Ptr(FolderVO::create()) << "photoIcon" << "photoIconLoading";
        QTest::newRow("album") << AssetVO::Ptr(AlbumVO::create()) << "photoIcon" << "photoIconLoading";
        QTest::newRow("no asset") << AssetVO::Ptr() << "photoIcon" << "photoIconLoading";
    }

    void picturesByAssetClass()
    {
        QFETCH(AssetVO::Ptr, asset);
        QFETCH(QString, type);
        QFETCH(QString, loading);
        QCOMPARE(AssetIconFactory::getAssetIconSource(asset.get()).toImage().pixelColor(0, 0), colourOf(type));
        QCOMPARE(AssetIconFactory::getLoadingAssetIconSource(asset.get()).toImage().pixelColor(0, 0), colourOf(loading));
    }

    void aStyleThatIsNotSetGivesNoPicture()
    {
        StyleManager::instance().clearStyle(Constants::GLOBAL_CSS_DECL, QStringLiteral("musicIconLoading"));
        // The temporary record lives until the end of the full expression, so the raw pointer
        // stays valid during the call.
        QVERIFY(AssetIconFactory::getLoadingAssetIconSource(AudioVO::create().get()).isNull());
        QVERIFY(!AssetIconFactory::getAssetIconSource(AudioVO::create().get()).isNull());
    }

    void theShippedStyleSheetNamesA128PictureForEveryStyle()
    {
        // Removes the colours set by init(), which could otherwise hide a style absent from the
        // sheet.
        StyleManager::instance().clear();
        QVERIFY(StyleManager::instance().loadStyleSheet(QStringLiteral(":/styles/kit.css")));
        for (const QString &style : STYLES) {
            const QPixmap picture = AssetIconFactory::globalPicture(style);
            QVERIFY2(!picture.isNull(), qPrintable(style));
            // Size after dividing by the pixel ratio: 256 pixels at ratio 2 also pass.
            QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(128, 128));
        }
        // Type and loading pictures of a kind differ.
        QVERIFY(AssetIconFactory::globalPicture(QStringLiteral("musicIcon")).toImage()
                != AssetIconFactory::globalPicture(QStringLiteral("musicIconLoading")).toImage());
    }

    void listItemsOfAnyRecordClassAreAssets()
    {
        const auto album = AlbumVO::create();
        // The variant holds a pointer to the derived class, a different meta type from
        // AssetVO::Ptr; comparing addresses shows that the same record comes back.
        QCOMPARE(AssetIconFactory::toAsset(QVariant::fromValue(album)).get(), album.get());
        const auto folder = FolderVO::create();
        QCOMPARE(AssetIconFactory::toAsset(QVariant::fromValue(folder)).get(), folder.get());
        const AssetVO::Ptr photo = ImageVO::create();
        QCOMPARE(AssetIconFactory::toAsset(QVariant::fromValue(photo)).get(), photo.get());
        QVERIFY(!AssetIconFactory::toAsset(QVariant::fromValue(AssetVO::Ptr())));
        QVERIFY(!AssetIconFactory::toAsset(QStringLiteral("Albums")));
    }
};

QTEST_MAIN(TestAssetIconFactory)
#include "tst_AssetIconFactory.moc"

/*
 * Takes the image control through its states of uninitialized, loading, ready, invalid and
 * disabled, and checks what its skin shows in them: progress indicator, broken picture, background
 * and opacity. A source is either a picture at hand, which settles the state at once, or a URL,
 * which the counting loader answers, fails or advances when the test says so. After such an answer
 * the tests wait for the event loop, since the result may arrive later. Loader and styles are
 * renewed around each test, because the style manager is shared by the whole process.
 */
#include "common/Constants.h"
#include "model/AudioVO.h"
#include "model/FolderVO.h"
#include "model/VideoVO.h"
#include "platform/StyleManager.h"
#include "ui/pictures/OvAnimatedRangeSkin.h"
#include "ui/pictures/OvImage.h"
#include "ui/pictures/OvImageAnimatedLoadingSkin.h"
#include "ui/pictures/OvImageLoadingSkin.h"
#include "ui/pictures/OvImageSkin.h"
#include "ui/pictures/OvRange.h"
#include "ui/skins/Spinner.h"

#include "ui/KitTestSupport.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

using kittest::solid;

namespace {
const QString URL = QStringLiteral("http://device.test/api/2.0/rest/files/a.jpg/thumbnail");

// The ways a source can turn out, used as a table column. The switch in statesFollowTheSource()
// turns them into calls on the image and the loader.
enum class Step { None, Picture, NullPicture, Pending, Answered, NotFound, NotAPicture };
} // namespace
// Lets QFETCH carry the enum in a QVariant. The macro specialises a template of Qt's, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class TestOvImage : public QObject
{
    Q_OBJECT

private:
    // Renewed by init(), so requests left over from one table row cannot be answered in the next.
    std::unique_ptr<kittest::CountingLoader> m_loader;

    // The image gets the loader's bare address. It must therefore go before cleanup() resets the
    // loader, which holds as long as tests keep it in a local variable.
    std::unique_ptr<OvImage> makeImage(const QString &skin = QStringLiteral("OvImageSkin"))
    {
        auto image = std::make_unique<OvImage>();
        image->setSkinClass(skin);
        image->setContentLoader(m_loader.get());
        image->resize(64, 64);
        return image;
    }

private Q_SLOTS:
    void init() { m_loader = std::make_unique<kittest::CountingLoader>(); }
    void cleanup()
    {
        m_loader.reset();
        // Style values live in a singleton; the icons set by the loading icon test would otherwise
        // reach later tests.
        StyleManager::instance().clear();
    }

    void statesFollowTheSource_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("indicator");
        QTest::addColumn<bool>("broken");
        // Having no source yet already shows the indicator, just as loading does.
        QTest::newRow("no source yet") << Step::None << "uninitialized" << true << false;
        QTest::newRow("picture at hand") << Step::Picture << "ready" << false << false;
        // Setting a null pixmap is an answer, not the absence of a source: the state is invalid
        // and the broken picture shows.
        QTest::newRow("no picture") << Step::NullPicture << "invalid" << false << true;
        QTest::newRow("URL on its way") << Step::Pending << "loading" << true << false;
        QTest::newRow("URL arrived") << Step::Answered << "ready" << false << false;
        QTest::newRow("URL failed") << Step::NotFound << "invalid" << false << true;
        QTest::newRow("bytes that are no picture") << Step::NotAPicture << "invalid" << false << true;
    }

    void statesFollowTheSource()
    {
        QFETCH(Step, step);
        QFETCH(QString, state);
        QFETCH(bool, indicator);
        QFETCH(bool, broken);
        auto image = makeImage();
        // Connected before the source is set, because a picture at hand can emit ready() from
        // within setSource().
        QSignalSpy ready(image.get(), &OvImage::ready);
        switch (step) {
        case Step::None: break;
        case Step::Picture: image->setSource(solid(Qt::red)); break;
        case Step::NullPicture: image->setSource(QPixmap()); break;
        case Step::Pending: image->setSource(OvImageSource::url(URL)); break;
        case Step::Answered:
            image->setSource(OvImageSource::url(URL));
            QVERIFY(m_loader->answer(URL, Qt::green, QSize(20, 20)));
            // Waits for any state but loading rather than for the expected one, so a wrong outcome
            // is reported by the comparisons below with its name.
            QVERIFY(kittest::waitUntil([&] { return image->skinState() != OvImage::LOADING; }));
            // The size of the picture itself, not the 64x64 of the control that shows it.
            QCOMPARE(image->naturalSize(), QSize(20, 20));
            break;
        case Step::NotFound:
            image->setSource(OvImageSource::url(URL));
            QVERIFY(m_loader->fail(URL));
            QVERIFY(kittest::waitUntil([&] { return image->skinState() != OvImage::LOADING; }));
            break;
        case Step::NotAPicture:
            image->setSource(OvImageSource::url(URL));
            // The request succeeds here and the decoding fails; both kinds of failure must end as
            // invalid.
            QVERIFY(m_loader->answerBytes(URL, "<html>not found</html>"));
            QVERIFY(kittest::waitUntil([&] { return image->skinState() != OvImage::LOADING; }));
            break;
        }
        QCOMPARE(image->skinState(), state);
        // The control and its skin each report a state, and they have to agree.
        QCOMPARE(image->skin()->currentState(), state);
        QCOMPARE(image->skin()->progressIndicator() != nullptr, indicator);
        QCOMPARE(image->skin()->brokenImageVisible(), broken);
        // The signal must have come in the ready rows and be missing in the others.
        QCOMPARE(ready.isEmpty(), state != OvImage::READY);
    }

    // The control gives its indicator the share of the picture that has arrived; a new load
    // starts again from 0.
    void theIndicatorsValueFollowsTheDownload()
    {
        auto image = makeImage(QStringLiteral("OvImageAnimatedLoadingSkin"));
        image->setSource(OvImageSource::url(URL));
        OvRange *indicator = image->skin()->progressIndicator();
        QVERIFY(indicator);
        QCOMPARE(indicator->value(), 0.0);
        // Without a total there is no share to work out, so the value stays at 0 although 300
        // bytes have arrived.
        QVERIFY(m_loader->progress(URL, 300, -1)); // no length announced yet
        QCOMPARE(indicator->value(), 0.0);
        QVERIFY(m_loader->progress(URL, 300, 1200));
        // 300 of 1200 bytes is 25 percent; indicator and control report the same number.
        QCOMPARE(indicator->value(), 25.0);
        QCOMPARE(image->loadingProgress(), 25.0);
        QVERIFY(m_loader->progress(URL, 1200, 1200));
        QCOMPARE(indicator->value(), 100.0);

        const QString other = URL + QStringLiteral("?b");
        image->setSource(OvImageSource::url(other));
        // The indicator is asked for again instead of using the pointer from above, so the check
        // holds whether or not the new load replaced it.
        QCOMPARE(image->skin()->progressIndicator()->value(), 0.0);
        QVERIFY(m_loader->progress(URL, 10, 1200)); // the earlier load reaches nobody
        QCOMPARE(image->skin()->progressIndicator()->value(), 0.0);
        QVERIFY(m_loader->progress(other, 600, 800));
        // 600 of 800 bytes. The 10 bytes reported for the first URL must not have counted here.
        QCOMPARE(image->skin()->progressIndicator()->value(), 75.0);
        QVERIFY(m_loader->answer(other, Qt::green));
        QVERIFY(kittest::waitUntil([&] { return image->skinState() == OvImage::READY; }));
        QVERIFY(!image->skin()->progressIndicator());
        // Once the picture is ready the indicator is gone and the progress is back at 0, not left
        // at the last value.
        QCOMPARE(image->loadingProgress(), 0.0);
    }

    void disabledDrawsThePictureAtHalfOpacityWithoutIndicatorOrBrokenPicture()
    {
        // The white parent gives the half-transparent picture a known ground to be mixed with. It
        // also owns the image, which is why that is created with a bare new.
        QWidget white;
        white.setAutoFillBackground(true);
        white.setPalette(QPalette(Qt::white));
        white.resize(64, 64);
        OvImage *image = new OvImage(&white);
        image->setContentLoader(m_loader.get());
        image->resize(64, 64);
        image->setSource(solid(Qt::red, QSize(64, 64)));
        QCOMPARE(image->grab().toImage().pixelColor(32, 32), QColor(Qt::red));

        image->setEnabled(false);
        QCOMPARE(image->skinState(), OvImage::DISABLED);
        QCOMPARE(image->skin()->skinAlpha(), 0.5);
        // The parent is grabbed so that the mix is seen: half of red over white leaves red at 255
        // and brings green and blue to about 128. The tolerance of 3 allows for rounding.
        QVERIFY(kittest::sameColor(white.grab().toImage().pixel(32, 32), QColor(255, 128, 128), 3));

        // A failed source while disabled: still no broken picture and no indicator.
        image->setSource(OvImageSource::url(URL));
        QVERIFY(m_loader->fail(URL));
        // Waits on the inner bitmap, because the control's own state stays disabled throughout and
        // would not tell when the load has failed.
        QVERIFY(kittest::waitUntil([&] { return image->imageDisplay()->status() == OvBitmapImage::Status::Failed; }));
        QCOMPARE(image->skinState(), OvImage::DISABLED);
        QVERIFY(!image->skin()->brokenImageVisible());
        QVERIFY(!image->skin()->progressIndicator());
        image->setEnabled(true);
        // The failure was kept while disabled and comes to light on enabling, without a new load.
        QCOMPARE(image->skinState(), OvImage::INVALID);
    }

    void theSpinnerTurnsOnlyWhileThePictureIsAwaited()
    {
        auto image = makeImage(QStringLiteral("OvImageAnimatedLoadingSkin"));
        // The spinner depends on visibility as well as on loading, so this test needs a window
        // that is really on screen.
        image->show();
        QVERIFY(QTest::qWaitForWindowExposed(image.get()));
        // Looks the spinner up afresh at each call, since the indicator comes and goes with the
        // state. The result is null when there is no indicator or it has another kind of skin.
        auto spinner = [&]() -> Spinner * {
            OvRange *indicator = image->skin()->progressIndicator();
            auto *skin = indicator ? qobject_cast<OvAnimatedRangeSkin *>(indicator->skin()) : nullptr;
            return skin ? skin->animation() : nullptr;
        };
        image->setSource(OvImageSource::url(URL));
        QVERIFY(spinner());
        QVERIFY(spinner()->isPlaying());
        QCOMPARE(spinner()->objectName(), QStringLiteral("animation"));

        image->hide();
        // Hiding pauses the animation but keeps the indicator, so the lookup still finds a
        // spinner.
        QVERIFY(!spinner()->isPlaying());
        image->show();
        QVERIFY(spinner()->isPlaying());

        QVERIFY(m_loader->answer(URL, Qt::blue));
        QVERIFY(kittest::waitUntil([&] { return image->skinState() == OvImage::READY; }));
        QVERIFY(!spinner());
        // Searches the whole widget tree: the spinner must be gone, not just detached from the
        // skin while it keeps running.
        QVERIFY(image->findChildren<Spinner *>().isEmpty());

        // A new load starts it again; a failure stops it.
        const QString other = URL + QStringLiteral("?2");
        image->setSource(OvImageSource::url(other));
        QVERIFY(spinner() && spinner()->isPlaying());
        QVERIFY(m_loader->fail(other));
        QVERIFY(kittest::waitUntil([&] { return image->skinState() == OvImage::INVALID; }));
        QVERIFY(image->findChildren<Spinner *>().isEmpty());
    }

    void theBackgroundShowsExactlyWhileItsColourIsSet_data()
    {
        QTest::addColumn<QVariant>("color");
        QTest::addColumn<QVariant>("alpha");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QColor>("corner");
        // Black is the number 0, so the test for a set colour has to ask whether a value exists,
        // not whether it is non-zero. With no alpha given the background is opaque.
        QTest::newRow("0 is black and counts as set") << QVariant(0.0) << QVariant() << true << QColor(Qt::black);
        QTest::newRow("a colour text") << QVariant(QStringLiteral("#00ff00"))
                                                   << QVariant(1.0) << true << QColor(Qt::green);
        // Black at half strength over white gives 128 in each channel.
        QTest::newRow("half alpha over white") << QVariant(0.0) << QVariant(0.5) << true << QColor(128, 128, 128);
        QTest::newRow("no colour, whatever the alpha") << QVariant() << QVariant(1.0) << false << QColor(Qt::white);
    }

    void theBackgroundShowsExactlyWhileItsColourIsSet()
    {
        QFETCH(QVariant, color);
        QFETCH(QVariant, alpha);
        QFETCH(bool, shown);
        QFETCH(QColor, corner);
        QWidget white;
        white.setAutoFillBackground(true);
        white.setPalette(QPalette(Qt::white));
        white.resize(64, 64);
        OvImage *image = new OvImage(&white);
        image->resize(64, 64);
        image->setStyleValue(QStringLiteral("backgroundColor"), color);
        image->setStyleValue(QStringLiteral("backgroundAlpha"), alpha);
        // A tall picture letterboxed into the square leaves the corners to the background.
        image->setSource(solid(Qt::red, QSize(16, 64)));
        // A 16x64 picture centred in the 64x64 control leaves 24 columns free on each side, so
        // pixel (1, 1) belongs to the background and (32, 32) to the picture.
        QCOMPARE(image->skin()->backgroundVisible(), shown);
        const QImage shot = white.grab().toImage();
        QVERIFY2(kittest::sameColor(shot.pixel(1, 1), corner, 2), qPrintable(shot.pixelColor(1, 1).name()));
        QCOMPARE(shot.pixelColor(32, 32), QColor(Qt::red));
    }

    void theLoadingIconFollowsTheAssetOfTheIndicator_data()
    {
        QTest::addColumn<AssetVO::Ptr>("asset");
        QTest::addColumn<QColor>("icon");
        // Only songs and videos have icons of their own in this table; a folder and a null asset
        // both fall back to the photo's.
        QTest::newRow("song") << AssetVO::Ptr(AudioVO::create()) << QColor(Qt::magenta);
        QTest::newRow("video") << AssetVO::Ptr(VideoVO::create()) << QColor(Qt::cyan);
        QTest::newRow("folder takes the photo's") << AssetVO::Ptr(FolderVO::create()) << QColor(Qt::yellow);
        QTest::newRow("no asset takes the photo's") << AssetVO::Ptr() << QColor(Qt::yellow);
    }

    void theLoadingIconFollowsTheAssetOfTheIndicator()
    {
        QFETCH(AssetVO::Ptr, asset);
        QFETCH(QColor, icon);
        StyleManager &styles = StyleManager::instance();
        // One plain colour per icon, so a single pixel tells which was chosen.
        styles.setStyle(Constants::GLOBAL_CSS_DECL, QStringLiteral("photoIconLoading"), solid(Qt::yellow));
        styles.setStyle(Constants::GLOBAL_CSS_DECL, QStringLiteral("musicIconLoading"), solid(Qt::magenta));
        styles.setStyle(Constants::GLOBAL_CSS_DECL, QStringLiteral("videoIconLoading"), solid(Qt::cyan));
        auto image = makeImage();
        // Starts out as a video, so the song, folder and null rows pass only if the icon really
        // changes while the indicator is showing.
        image->setAsset(VideoVO::create());
        image->setSource(OvImageSource::url(URL));
        OvRange *indicator = image->skin()->progressIndicator();
        QVERIFY(indicator);
        // A new asset while the indicator shows changes the icon.
        image->setAsset(asset);
        QCOMPARE(indicator->asset(), asset);
        auto *skin = qobject_cast<OvImageLoadingSkin *>(indicator->skin());
        QVERIFY(skin);
        // Checked twice: here as the picture the skin chose, and below as what is painted in the
        // middle of the control.
        QCOMPARE(skin->picture().toImage().pixelColor(4, 4), icon);
        QCOMPARE(image->grab().toImage().pixelColor(32, 32), icon);
    }

    void anEnlargedPictureIsDrawnFiltered_data()
    {
        // The two rows take different routes to the same picture, set directly or decoded from
        // loaded bytes, and both have to be smoothed.
        QTest::addColumn<bool>("loaded");
        QTest::newRow("a picture at hand") << false;
        QTest::newRow("a loaded picture") << true;
    }

    void anEnlargedPictureIsDrawnFiltered()
    {
        QFETCH(bool, loaded);
        // Red on the left, blue on the right, shown at four times its size.
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        {
            // The inner block ends the painter before the image is saved or converted below.
            QPainter painter(&picture);
            painter.fillRect(0, 0, 8, 16, Qt::red);
        }
        auto image = makeImage();
        if (loaded) {
            // PNG loses nothing, so the decoded picture has exactly the colours painted above.
            QByteArray png;
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
            image->setSource(OvImageSource::url(URL));
            QVERIFY(m_loader->answerBytes(URL, png));
            QVERIFY(
                kittest::waitUntil([&] { return image->imageDisplay()->status() == OvBitmapImage::Status::Ready; }));
        } else {
            image->setSource(QPixmap::fromImage(picture));
        }
        const QImage shot = image->grab().toImage();
        // Columns 2 and 61 lie far from the seam, where smoothing must leave the colours pure.
        QVERIFY(kittest::sameColor(shot.pixel(2, 32), Qt::red, 3));
        QVERIFY(kittest::sameColor(shot.pixel(61, 32), Qt::blue, 3));
        // The colours meet in a blend, not in a step.
        const QColor seam = shot.pixelColor(32, 32);
        // Column 32 is where the halves meet: 8 source columns times 4. Unfiltered scaling would
        // give plain blue with a red of 0, so more than 20 of both proves a blend.
        QVERIFY2(seam.red() > 20 && seam.blue() > 20, qPrintable(seam.name()));
    }

    void rangeSkinsMeasureAtLeast36By9_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("loading icon") << false;
        QTest::newRow("spinner") << true;
    }

    void rangeSkinsMeasureAtLeast36By9()
    {
        QFETCH(bool, animated);
        // Declared before the skins, as both of them take its address when they are built.
        OvRange range;
        // No loading icon set: nothing of its own to measure.
        QWidget *skin = animated ? static_cast<QWidget *>(new OvAnimatedRangeSkin(&range))
                                 : static_cast<QWidget *>(new OvImageLoadingSkin(&range));
        range.setSkin(skin);
        // The minimum has to come from the skin itself: no icon was set that could have lent it a
        // size.
        QVERIFY(range.minimumSizeHint().width() >= 36);
        QVERIFY(range.minimumSizeHint().height() >= 9);
        QVERIFY(range.sizeHint().width() >= 36 && range.sizeHint().height() >= 9);
    }
};

QTEST_MAIN(TestOvImage)
#include "tst_OvImage.moc"

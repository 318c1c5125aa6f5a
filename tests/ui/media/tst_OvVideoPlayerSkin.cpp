#include "ui/media/OvScrubBar.h"
#include "ui/media/OvVideoDisplay.h"
#include "ui/media/OvVideoPlayerSkin.h"
#include "ui/skins/FullScreenScrubBarSkin.h"
#include "ui/skins/OvScrubBarSkin.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QtTest>

namespace {
const QStringList MEDIA_STATES{"uninitialized", "loading",   "ready",         "playing",
                               "paused",        "buffering", "playbackError", "disabled"};

QList<QLabel *> timeLabels(const OvVideoPlayerSkin &skin)
{
    return {skin.currentTimeDisplay(), skin.timeDivider(), skin.durationDisplay()};
}

// The geometry of an element in the skin's coordinates.
QRect inSkin(const OvVideoPlayerSkin &skin, const QWidget *element)
{
    return QRect(element->mapTo(&skin, QPoint(0, 0)), element->size());
}

double opacityOf(const QWidget &widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}
} // namespace

class TestOvVideoPlayerSkin : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvVideoPlayerSkin> m_skin;

    OvVideoPlayerSkin &skin()
    {
        m_skin = std::make_unique<OvVideoPlayerSkin>();
        m_skin->resize(800, 480);
        m_skin->show();
        return *m_skin;
    }

private Q_SLOTS:
    void cleanup() { m_skin.reset(); }

    void everyStateHasItsGroups_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("groups");
        for (const QString &media : MEDIA_STATES) {
            QTest::newRow(qPrintable(media)) << media << QStringList{media + "States", "normalStates"};
            const QString twin = media + "AndFullScreen";
            QTest::newRow(qPrintable(twin)) << twin << QStringList{media + "States", "fullScreenStates"};
        }
    }
    void everyStateHasItsGroups()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, groups);
        OvVideoPlayerSkin skin;
        QCOMPARE(skin.states().size(), 16);
        QVERIFY(skin.states().contains(state));
        QStringList actual = skin.stateGroups(state);
        actual.sort();
        groups.sort();
        QCOMPARE(actual, groups);
        skin.setCurrentState(state);
        QCOMPARE(skin.currentState(), state);
    }

    void itStartsUninitializedAndRefusesUnknownStates()
    {
        OvVideoPlayerSkin skin;
        QCOMPARE(skin.currentState(), QStringLiteral("uninitialized"));
        skin.setCurrentState(QStringLiteral("playingAndFullscreen"));
        QCOMPARE(skin.currentState(), QStringLiteral("uninitialized"));
        QVERIFY(skin.stateGroups(QStringLiteral("sleeping")).isEmpty());
    }

    void aFailedStreamShowsTheErrorPanelOverThePictureOnlyOutsideFullScreen()
    {
        OvVideoPlayerSkin &s = skin();
        s.setCurrentState(QStringLiteral("playbackError"));
        QWidget *panel = s.errorPanel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), s.clippedGroup()->geometry());
        // Stacked right after the video area: above the picture, below the controls.
        const QObjectList order = s.children();
        QCOMPARE(order.indexOf(panel), order.indexOf(s.clippedGroup()) + 1);
        QVERIFY(order.indexOf(panel) < order.indexOf(s.playerControls()));
        QVERIFY(panel->findChild<QLabel *>(QStringLiteral("errorIcon"))->pixmap().size() == QSize(48, 48));

        s.setCurrentState(QStringLiteral("playbackErrorAndFullScreen"));
        QVERIFY(!s.errorPanel());
        QVERIFY(!s.findChild<QWidget *>(QStringLiteral("errorPanel")));
        s.setCurrentState(QStringLiteral("playbackError"));
        QVERIFY(s.errorPanel());
        s.setCurrentState(QStringLiteral("playing"));
        QVERIFY(!s.errorPanel());
    }

    void aDisabledPlayerInFullScreenIsHalfTransparentAndLaidOutForFullScreen()
    {
        OvVideoPlayerSkin &s = skin();
        s.setCurrentState(QStringLiteral("disabledAndFullScreen"));
        QCOMPARE(opacityOf(s), 0.5);
        QCOMPARE(s.chromeColor(), QColor(204, 204, 204));
        QCOMPARE(inSkin(s, s.background()), s.rect());
        QCOMPARE(inSkin(s, s.videoDisplay()), s.rect());
        QCOMPARE(inSkin(s, s.playerControls()).bottom() + 1, s.height() - 150);
        QCOMPARE(s.widthLimitedGroup()->maximumWidth(), 755);
        QVERIFY(qobject_cast<FullScreenScrubBarSkin *>(s.scrubBar()->skin()));
        for (QLabel *label : timeLabels(s))
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));

        s.setCurrentState(QStringLiteral("disabled"));
        QCOMPARE(opacityOf(s), 0.5);
        s.setCurrentState(QStringLiteral("playing"));
        QCOMPARE(opacityOf(s), 1.0);
    }

    void theContentOfTheBarStaysWithin755InFullScreen()
    {
        OvVideoPlayerSkin &s = skin();
        s.resize(1280, 720);
        s.setCurrentState(QStringLiteral("playingAndFullScreen"));
        QCoreApplication::processEvents();
        QCOMPARE(s.widthLimitedGroup()->width(), 755);
        const QRect group = inSkin(s, s.widthLimitedGroup());
        QVERIFY(qAbs(group.center().x() - s.width() / 2) <= 1);
        QVERIFY(s.grab().save(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("video-skin-full-screen.png"))));
    }

    void leavingFullScreenRestoresTheDeclaredLook_data()
    {
        QTest::addColumn<QString>("media");
        for (const QString &media : MEDIA_STATES)
            QTest::newRow(qPrintable(media)) << media;
    }
    void leavingFullScreenRestoresTheDeclaredLook()
    {
        QFETCH(QString, media);
        OvVideoPlayerSkin &s = skin();
        s.setCurrentState(media);
        const QRect display = inSkin(s, s.videoDisplay());
        const QRect controls = inSkin(s, s.playerControls());
        const QColor text = s.currentTimeDisplay()->palette().color(QPalette::WindowText);
        const QColor chrome = s.chromeColor();
        QVERIFY(qobject_cast<OvScrubBarSkin *>(s.scrubBar()->skin()));
        // Outside full screen the picture ends where the bar along the bottom begins.
        QCOMPARE(controls.bottom() + 1, s.height());
        QCOMPARE(display.bottom() + 1, controls.top());

        s.setCurrentState(media + "AndFullScreen");
        QVERIFY(inSkin(s, s.videoDisplay()) != display);

        s.setCurrentState(media);
        QCOMPARE(inSkin(s, s.videoDisplay()), display);
        QCOMPARE(inSkin(s, s.playerControls()), controls);
        QVERIFY(qobject_cast<OvScrubBarSkin *>(s.scrubBar()->skin()));
        QCOMPARE(s.widthLimitedGroup()->maximumWidth(), QWIDGETSIZE_MAX);
        QCOMPARE(s.chromeColor(), chrome);
        QVERIFY(chrome != QColor(204, 204, 204));
        for (QLabel *label : timeLabels(s))
            QCOMPARE(label->palette().color(QPalette::WindowText), text);
        QVERIFY(text != QColor(Qt::white));
    }

    void theChromeColourNeverTintsThePictureTheScrubBarOrTheTimes()
    {
        OvVideoPlayerSkin &s = skin();
        const QColor magenta(255, 0, 255);
        const QList<QWidget *> excluded{s.videoDisplay(), s.scrubBar(), s.currentTimeDisplay(), s.timeDivider(),
                                        s.durationDisplay()};
        for (const QString &state : {QStringLiteral("playing"), QStringLiteral("playingAndFullScreen")}) {
            s.setCurrentState(state);
            s.setDeclaredChromeColor(magenta);
            const QColor expected = state.endsWith(u"FullScreen") ? QColor(204, 204, 204) : magenta;
            QCOMPARE(s.playerControls()->palette().color(QPalette::Window).rgb(), expected.rgb());
            QCOMPARE(s.background()->palette().color(QPalette::Window).rgb(), expected.rgb());
            for (QWidget *part : excluded) {
                for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::WindowText})
                    QVERIFY2(part->palette().color(role).rgb() != expected.rgb(), qPrintable(part->objectName()));
            }
        }
        // On screen: the bar is tinted, the picture and the scrub bar's track are not.
        s.setCurrentState(QStringLiteral("playing"));
        const QImage shot = s.grab().toImage();
        const QRect bar = inSkin(s, s.playerControls());
        const QRgb barPixel = shot.pixel(bar.left() + 2, bar.center().y());
        QVERIFY2(qRed(barPixel) > 150 && qBlue(barPixel) > 150 && qGreen(barPixel) < 90, "the bar is not tinted");
        const QRgb picture = shot.pixel(s.width() / 2, s.height() / 3);
        QCOMPARE(picture, qRgb(0, 0, 0));
        const QRect track = inSkin(s, s.scrubBar()->skin()->track());
        const QRgb trackPixel = shot.pixel(track.right() - 3, track.center().y());
        QVERIFY2(!(qRed(trackPixel) > 150 && qBlue(trackPixel) > 150 && qGreen(trackPixel) < 90),
                 "the track is tinted");
    }

    void theDisplayKeepsTheFramesAspectOnBlack()
    {
        OvVideoDisplay display;
        display.resize(480, 400);
        QImage frame(320, 240, QImage::Format_RGB32);
        frame.fill(QColor(10, 200, 30));
        display.setFrame(frame);
        QCOMPARE(display.frameRect(), QRect(0, 20, 480, 360));
        QSignalSpy painted(&display, &OvVideoDisplay::framePainted);
        const QImage shot = display.grab().toImage();
        QCOMPARE(painted.count(), 1);
        QCOMPARE(shot.pixel(240, 5), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(240, 200), qRgb(10, 200, 30));
        display.setFrame({});
        QVERIFY(display.frameRect().isEmpty());
    }
};

QTEST_MAIN(TestOvVideoPlayerSkin)
#include "tst_OvVideoPlayerSkin.moc"

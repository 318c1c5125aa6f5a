#include "ui/media/OvScrubBar.h"
#include "ui/skins/FullScreenScrubBarSkin.h"
#include "ui/skins/OvScrubBarSkin.h"
#include "ui/skins/OvScrubBarSkinInnerClass0.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TestOvScrubBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePartsStackTrackAreasThumbAndFollowTheValues()
    {
        OvScrubBar bar;
        bar.resize(222, 30);
        bar.setMaximum(100);
        bar.setLoadedRangeEnd(50);
        bar.setValue(25);
        ScrubBarSkin *skin = bar.skin();
        const QObjectList order = skin->children();
        QVERIFY(order.indexOf(skin->track()) < order.indexOf(skin->loadedRangeArea()));
        QVERIFY(order.indexOf(skin->loadedRangeArea()) < order.indexOf(skin->playedArea()));
        QVERIFY(order.indexOf(skin->playedArea()) < order.indexOf(skin->thumb()));
        const int track = skin->track()->width();
        QCOMPARE(track, 222 - OvScrubBarSkin::THUMB_SIZE);
        QCOMPARE(skin->loadedRangeArea()->width(), track / 2);
        QCOMPARE(skin->playedArea()->width(), track / 4);
        QCOMPARE(skin->thumb()->x() + skin->thumb()->width() / 2, skin->track()->x() + track / 4);
        // Out of range values are held to the range.
        bar.setValue(250);
        QCOMPARE(bar.value(), 100.0);
        bar.setValue(-3);
        QCOMPARE(bar.value(), 0.0);
    }

    void theSkinIsAtLeast60By14()
    {
        OvScrubBarSkin skin;
        QCOMPARE(skin.minimumSizeHint(), QSize(60, 14));
    }

    void theChromeColourTintsOnlyTheTwoAreas()
    {
        for (ScrubBarSkin *skin :
             std::initializer_list<ScrubBarSkin *>{new OvScrubBarSkin, new FullScreenScrubBarSkin}) {
            std::unique_ptr<ScrubBarSkin> owned(skin);
            const QColor magenta(255, 0, 255);
            skin->setDeclaredChromeColor(magenta);
            QCOMPARE(skin->loadedRangeArea()->palette().color(QPalette::Window).rgb(), magenta.rgb());
            QCOMPARE(skin->playedArea()->palette().color(QPalette::Window).rgb(), magenta.rgb());
            for (QWidget *part : {static_cast<QWidget *>(skin->track()), static_cast<QWidget *>(skin->thumb())}) {
                QVERIFY(part->palette().color(QPalette::Window).rgb() != magenta.rgb());
                QVERIFY(part->palette().color(QPalette::Button).rgb() != magenta.rgb());
            }
        }
    }

    void aDisabledBarShowsItsSkinHalfTransparent()
    {
        OvScrubBar bar;
        bar.setEnabled(false);
        QCOMPARE(bar.skin()->currentState(), QStringLiteral("disabled"));
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(bar.skin()->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.5);
        bar.setEnabled(true);
        QCOMPARE(bar.skin()->currentState(), QStringLiteral("normal"));
        QVERIFY(!bar.skin()->graphicsEffect());
    }

    void draggingShowsTheTip34AboveTheBarAndReportsTheChosenPosition()
    {
        QWidget window;
        window.resize(400, 200);
        auto *bar = new OvScrubBar(&window);
        bar->setGeometry(50, 120, 300, 30);
        bar->setMaximum(60);
        bar->setValue(5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy ended(bar, &OvScrubBar::changeEnd);

        const QRect track = bar->skin()->track()->geometry();
        const QPoint middle(track.x() + track.width() / 2, 15);
        QTest::mousePress(bar, Qt::LeftButton, {}, middle);
        auto *tip = qobject_cast<OvScrubBarSkinInnerClass0 *>(bar->dataTip());
        QVERIFY(tip);
        QCOMPARE(tip->skin(), bar->skin());
        QCOMPARE(tip->parentWidget(), &window);
        QCOMPARE(tip->y(), 120 - 34);
        const QAbstractButton *thumb = bar->skin()->thumb();
        QCOMPARE(tip->x() + tip->width() / 2, bar->mapTo(&window, thumb->pos()).x() + thumb->width() / 2);
        QCOMPARE(tip->labelDisplay()->text(), QStringLiteral("0:30"));
        // While dragging, playback does not move the thumb.
        bar->setValue(2);
        QCOMPARE(bar->value(), 30.0);

        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(track.right() + 20, 15));
        QVERIFY(!bar->dataTip());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toDouble(), 60.0);
    }

    void theTipIsNeverSmallerThan40By24()
    {
        OvScrubBarSkin skin;
        OvScrubBarSkinInnerClass0 tip(&skin);
        for (const QVariant &data : {QVariant(0), QVariant(QString()), QVariant(QStringLiteral("x"))}) {
            tip.setData(data);
            QVERIFY(tip.width() >= 40);
            QVERIFY(tip.height() >= 24);
        }
        tip.setData(125);
        QCOMPARE(tip.labelDisplay()->text(), QStringLiteral("2:05"));
        // The shadow lies below the body, offset from it.
        const QObjectList layers = tip.children();
        QVERIFY(layers.indexOf(tip.shadow()) < layers.indexOf(tip.labelDisplay()));
        QVERIFY(tip.shadow()->geometry().topLeft() != QPoint(0, 0));
    }
};

QTEST_MAIN(TestOvScrubBar)
#include "tst_OvScrubBar.moc"

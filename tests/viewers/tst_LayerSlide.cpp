/*
 * Checks the animation that swaps two stacked image layers, on widgets that are not shown.
 * LayerSlide::makeLayers() creates the pair, make() builds the animation group, prepare() sets the
 * starting places for a given width, and settle() tidies up after the run. Time is set by hand on
 * the group, so no test waits for an animation.
 */
#include "ui/pictures/OvImage.h"
#include "viewers/LayerSlide.h"

#include <QAbstractAnimation>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>
#include <QtTest>

namespace {
// The cast is unchecked: the layer must carry the opacity effect that makeLayers() gives it.
qreal opacityOf(OvImage *layer)
{
    return static_cast<QGraphicsOpacityEffect *>(layer->graphicsEffect())->opacity();
}
} // namespace

class TestLayerSlide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layersStartWithTheFrontOneShowing()
    {
        QWidget area;
        OvImage *front = nullptr;
        OvImage *back = nullptr;
        LayerSlide::makeLayers(&area, QStringLiteral("image"), front, back);
        QVERIFY(front && back);
        QCOMPARE(front->objectName(), QStringLiteral("image0"));
        QCOMPARE(back->objectName(), QStringLiteral("image1"));
        QCOMPARE(front->parentWidget(), &area);
        // The area is not shown, so isVisible() would be false for both layers; isHidden() tells
        // them apart.
        QVERIFY(!front->isHidden());
        QVERIFY(back->isHidden());
        QCOMPARE(opacityOf(front), 1.0);
        QCOMPARE(opacityOf(back), 0.0);
        // Taps and swipes go to the area, not to whichever layer is on top.
        QVERIFY(front->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(back->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void slideEndsWithTheIncomingLayerInPlace_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("left") << true;
        QTest::newRow("right") << false;
    }

    void slideEndsWithTheIncomingLayerInPlace()
    {
        QFETCH(bool, left);
        QWidget area;
        area.resize(200, 100);
        OvImage *layer0 = nullptr;
        OvImage *layer1 = nullptr;
        LayerSlide::makeLayers(&area, QStringLiteral("image"), layer0, layer1);
        const LayerSlide slide = LayerSlide::make(&area, QStringLiteral("slide"), layer0, 0, layer1, left);
        QCOMPARE(slide.group->objectName(), QStringLiteral("slide"));
        QCOMPARE(slide.towards, left ? -1 : 1);
        QVERIFY(slide.group->findChild<QPropertyAnimation *>(left ? "leftSwipeIn1" : "rightSwipeIn1"));

        // Going left, towards is -1: the incoming layer starts at x = 200 and the outgoing one
        // heads for x = -200. Going right, the signs swap.
        slide.prepare(200);
        // The incoming layer waits, transparent, on the side opposite to the travel.
        QCOMPARE(layer1->pos(), QPoint(-slide.towards * 200, 0));
        QCOMPARE(opacityOf(layer1), 0.0);
        QVERIFY(!layer1->isHidden());
        QCOMPARE(slide.swipeOut->endValue().toPoint(), QPoint(slide.towards * 200, 0));

        slide.group->start();
        // Jumps to the end in one call, which also stops the group, so the final values can be
        // read at once.
        slide.group->setCurrentTime(slide.group->totalDuration());
        QCOMPARE(slide.group->state(), QAbstractAnimation::Stopped);
        QCOMPARE(layer1->pos(), QPoint());
        QCOMPARE(opacityOf(layer1), 1.0);
        QCOMPARE(opacityOf(layer0), 0.0);
        // The outgoing layer is back in its place, ready to come in next time.
        QCOMPARE(layer0->pos(), QPoint());

        // The finished animation leaves the outgoing layer transparent; that it is also hidden is
        // expected after this call.
        slide.settle();
        QVERIFY(layer0->isHidden());
        QVERIFY(!layer1->isHidden());
    }

    void fadeOutStartsFromTheLayersOpacity()
    {
        // A dimmed layer fades on from its dimmed value instead of flashing opaque first.
        QWidget area;
        OvImage *layer0 = nullptr;
        OvImage *layer1 = nullptr;
        LayerSlide::makeLayers(&area, QStringLiteral("cover"), layer0, layer1);
        static_cast<QGraphicsOpacityEffect *>(layer0->graphicsEffect())->setOpacity(0.4);
        const LayerSlide slide = LayerSlide::make(&area, QStringLiteral("slide"), layer0, 0, layer1, true);
        slide.prepare(100);
        slide.group->start();
        slide.group->setCurrentTime(slide.fadeOut->duration() / 2);
        // Halfway from 0.4 to 0 is 0.2; a fade that started from 1 would stand at 0.5 here.
        QVERIFY(qAbs(opacityOf(layer0) - 0.2) < 0.01);
        slide.group->stop();
    }
};

// Widgets need a QApplication, so the guiless main would not do.
QTEST_MAIN(TestLayerSlide)
#include "tst_LayerSlide.moc"

/*
 * Checks how a picture is enlarged until it covers its box, first as plain arithmetic through
 * fillSize() and then on a real widget by size, position and grabbed pixels. The inner size is
 * worked out when a picture is set, not when the box is resized, and a failed load leaves it
 * alone. Two-coloured pictures make the cropping visible, and a last test switches the frame on
 * and off over the picture.
 */
#include "ui/pictures/OvFillImage.h"
#include "ui/pictures/OvImage.h"

#include "ui/KitTestSupport.h"

#include <QPainter>
#include <QtTest>

namespace {
// Left half red, right half blue.
QPixmap halves(QSize size)
{
    // A new QPixmap has undefined content, so the two rectangles must cover it completely. The
    // right one takes the rest of the width: 5 pixels split into 2 and 3.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    return picture;
}
} // namespace

class TestOvFillImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillRule_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("inner");
        // Both sides of the box are multiplied by the picture's longer side over its shorter one:
        // 300 / 200 is 1.5, and 200 times 1.5 is 300.
        QTest::newRow("wide picture in a square") << QSize(200, 200) << QSize(300, 200) << QSize(300, 300);
        QTest::newRow("tall picture in a square") << QSize(200, 200) << QSize(200, 300) << QSize(300, 300);
        QTest::newRow("640x480 in 65 truncates 86.67") << QSize(65, 65) << QSize(640, 480) << QSize(86, 86);
        QTest::newRow("900x600 in 65 truncates 97.5") << QSize(65, 65) << QSize(900, 600) << QSize(97, 97);
        QTest::newRow("square picture fills exactly") << QSize(200, 200) << QSize(50, 50) << QSize(200, 200);
        // The factor applies to both sides, so the box keeps its own shape: 400 / 200 is 2, which
        // turns 100x50 into 200x100.
        QTest::newRow("oblong box") << QSize(100, 50) << QSize(400, 200) << QSize(200, 100);
        // A zero side would mean dividing by zero, so the inner image just takes the size of the
        // box.
        QTest::newRow("no height: no ratio") << QSize(65, 65) << QSize(640, 0) << QSize(65, 65);
        QTest::newRow("no width: no ratio") << QSize(65, 65) << QSize(0, 480) << QSize(65, 65);
        QTest::newRow("box without area") << QSize(0, 0) << QSize(300, 200) << QSize(0, 0);
    }

    void fillRule()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, picture);
        QFETCH(QSize, inner);
        QCOMPARE(OvFillImage::fillSize(box, picture), inner);
    }

    void thePictureCoversTheBoxAndALaterResizeKeepsTheInnerSize()
    {
        OvFillImage box;
        box.resize(200, 200);
        box.setSource(halves(QSize(300, 200)));
        OvImage *inner = box.imageDisplay();
        QCOMPARE(inner->size(), QSize(300, 300));
        // Centred: (200 - 300) / 2 is -50 on both axes, so 50 pixels stick out on each side.
        QCOMPARE(inner->pos(), QPoint(-50, -50));
        // Drawn 300x200 centred in the inner image: the box is covered to its corners, the
        // picture's outer quarters cut off.
        const QImage shot = box.grab().toImage();
        for (const QPoint &p : {QPoint(1, 1), QPoint(1, 198)})
            QCOMPARE(shot.pixelColor(p), QColor(Qt::red));
        for (const QPoint &p : {QPoint(198, 1), QPoint(198, 198)})
            QCOMPARE(shot.pixelColor(p), QColor(Qt::blue));

        // Resizing alone does not run the rule; the inner image keeps the size set for the earlier
        // picture.
        box.resize(100, 100);
        QCOMPARE(inner->size(), QSize(300, 300));
        // A new picture runs the rule again at the new size.
        box.setSource(halves(QSize(100, 50)));
        // 100 / 50 is 2, so the box of 100 gives 200.
        QCOMPARE(inner->size(), QSize(200, 200));
    }

    void aPictureThatNeverArrivesKeepsThePreviousSize()
    {
        kittest::CountingLoader loader;
        OvFillImage box;
        box.imageDisplay()->setContentLoader(&loader);
        box.resize(65, 65);
        box.setSource(halves(QSize(900, 600)));
        // Gives the inner image a size that differs from the box. If the failure below reset it to
        // 65, the last comparison would notice.
        QCOMPARE(box.imageDisplay()->size(), QSize(97, 97));
        const QString url = QStringLiteral("http://device.test/a/thumbnail");
        box.setSource(OvImageSource::url(url));
        QVERIFY(loader.fail(url));
        QVERIFY(kittest::waitUntil([&] { return box.imageDisplay()->skinState() == OvImage::INVALID; }));
        QCOMPARE(box.imageDisplay()->size(), QSize(97, 97));
    }

    void theFrameLiesOverThePicture()
    {
        OvFillImage box;
        box.resize(40, 40);
        box.setStyleValue(QStringLiteral("frameColor"), QStringLiteral("#00ff00"));
        box.setSource(kittest::solid(Qt::red, QSize(40, 40)));
        // Setting the colour is not enough: without setDisplayFrame() the picture reaches the
        // edge.
        QCOMPARE(box.grab().toImage().pixelColor(0, 20), QColor(Qt::red));
        box.setDisplayFrame(true);
        const QImage framed = box.grab().toImage();
        QCOMPARE(framed.pixelColor(0, 20), QColor(Qt::green));
        // Column 39 is the last one of a box 40 wide, so the frame is checked on both sides, while
        // the centre must stay red.
        QCOMPARE(framed.pixelColor(39, 20), QColor(Qt::green));
        QCOMPARE(framed.pixelColor(20, 20), QColor(Qt::red));
        box.setDisplayFrame(false);
        QCOMPARE(box.grab().toImage().pixelColor(0, 20), QColor(Qt::red));
    }
};

QTEST_MAIN(TestOvFillImage)
#include "tst_OvFillImage.moc"

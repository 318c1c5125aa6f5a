/*
 * Checks that decoding with a maximum size gives the largest picture of the same proportions that
 * fits, without enlarging a smaller one. A helper encodes a two-coloured JPEG from each data row,
 * and the test decodes it both from memory and from a temporary file, expecting the same size and
 * both colours from either.
 */
#include "services/ImageDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A picture whose left half is red and right half blue, stored with an orientation.
QByteArray jpeg(QSize size, QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    // For JPEG the orientation is written as metadata and the pixels stay as stored, so turning
    // the picture is left to the decoder.
    writer.setTransformation(orientation);
    writer.write(image);
    return bytes;
}

} // namespace

class TestImageDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMaximumSizeDecodesAtTheLargestFittingSize_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<QSize>("decoded");
        // A default QSize is invalid, which stands for no bound.
        QTest::newRow("no maximum: natural") << QSize(800, 600) << 0 << QSize() << QSize(800, 600);
        // The width decides: 240/800 is 0.3 and 400/600 about 0.67, so the smaller factor gives
        // 240 by 180.
        QTest::newRow("landscape into portrait") << QSize(800, 600) << 0 << QSize(240, 400) << QSize(240, 180);
        QTest::newRow("portrait into portrait") << QSize(600, 800) << 0 << QSize(240, 400) << QSize(240, 320);
        QTest::newRow("smaller than the maximum: natural") << QSize(200, 100) << 0 << QSize(480, 800) << QSize(200, 100);
        // Stored landscape, shown portrait: the bound applies to the picture as it is shown.
        QTest::newRow("turned by its metadata") << QSize(800, 600) << int(QImageIOHandler::TransformationRotate90)
                                                << QSize(240, 400) << QSize(240, 320);
    }

    // In the turned row, 800 by 600 is shown as 600 by 800. The factor is then 240/600, or 0.4,
    // which gives 240 by 320 and not the 240 by 180 of the unturned picture.
    void aMaximumSizeDecodesAtTheLargestFittingSize()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, maximum);
        QFETCH(QSize, decoded);
        const QByteArray bytes = jpeg(stored, QImageIOHandler::Transformations(orientation));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the file, which decodeFile then opens by its path.
        file.close();

        for (const ImageDecoder::Result &result : {ImageDecoder::decodeBytes(bytes, maximum), ImageDecoder::decodeFile(path, maximum)}) {
            QVERIFY2(result.ok(), qPrintable(result.error));
            QCOMPARE(result.image.size(), decoded);
            // Still the whole picture, not a cut of it: red on one side, blue on the other.
            const QColor first = result.image.pixelColor(2, 2);
            // Opposite corners lie in different halves even after a quarter turn, when the colours
            // meet along a horizontal line.
            const QColor last = result.image.pixelColor(decoded.width() - 3, decoded.height() - 3);
            // JPEG is lossy, so the test asks for a strong red and a strong blue, not exact
            // values, and accepts them in either order.
            QVERIFY(first.red() > 200 || last.red() > 200);
            QVERIFY(first.blue() > 200 || last.blue() > 200);
        }
    }
};

QTEST_GUILESS_MAIN(TestImageDecoder)
#include "tst_ImageDecoder.moc"

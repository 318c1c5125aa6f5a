/*
 * Feeds hand-built MP3 byte sequences to Mp3FrameIndex and checks the frame count, the length in
 * milliseconds and the frame found at a given time. The small builders make frames, an ID3v2 tag
 * and a Xing frame, which the tests join into whole files. update() is given all the bytes
 * received so far, not just the new ones, with a flag that tells whether the file has ended.
 */
#include "viewers/Mp3FrameIndex.h"

#include "fakes/FakeSongEncoder.h"

#include <QtTest>

namespace {

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417 bytes, 1152 samples.
const QByteArray MPEG1_HEADER = QByteArray::fromHex("fffb9000");
// 144 * 128000 / 44100 is 417.9, cut to 417 because the header's padding bit is clear.
constexpr qint64 MPEG1_LENGTH = 417;
constexpr double MPEG1_MS = 1152 * 1000.0 / 44100;

// The filler byte runs from 0x00 to 0x66 and is never 0xFF, so no frame header can appear to start
// inside a frame.
QByteArray frames(int count, const QByteArray &header = MPEG1_HEADER, qint64 length = MPEG1_LENGTH)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += header + QByteArray(length - header.size(), char(0x11 * (i % 7)));
    return out;
}

// The size is written seven bits to a byte, as ID3v2 wants it: 300 = 2 * 128 + 44 becomes 0, 0, 2,
// 44. It must be at least 14, so that the false header at 10 fits in the body.
QByteArray id3v2(int size)
{
    QByteArray tag("ID3\x03\x00\x00", 6);
    tag += char((size >> 21) & 0x7F);
    tag += char((size >> 14) & 0x7F);
    tag += char((size >> 7) & 0x7F);
    tag += char(size & 0x7F);
    // A tag body that holds what looks like a frame header.
    QByteArray body(size, 'x');
    body.replace(10, 4, MPEG1_HEADER);
    return tag + body;
}

QByteArray xingFrame()
{
    QByteArray f = frames(1);
    // In an MPEG-1 stereo frame the mark stands after the 4 header bytes and 32 bytes of side
    // information. Such a frame carries data about the file, so it is not counted as one that
    // plays.
    f.replace(4 + 32, 4, "Xing");
    return f;
}

} // namespace

class TestMp3FrameIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsTheFramesThatPlay_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frames");
        QTest::newRow("frames only") << frames(10) << 10;
        QTest::newRow("ID3v2 tag in front") << id3v2(300) + frames(10) << 10;
        QTest::newRow("bytes between frames") << frames(5) + QByteArray("\xff\x01junk", 6) + frames(5) << 10;
        QTest::newRow("Xing frame first") << xingFrame() + frames(9) << 9;
        QTest::newRow("ID3v1 tag after") << frames(10) + "TAG" + QByteArray(125, ' ') << 10;
        // The frame is 72 * 64000 / 22050 = 208.9, cut to 208 bytes. Its 576 samples at 22.05 kHz
        // last as long as 1152 at 44.1 kHz, which is why MPEG1_MS fits this row too.
        QTest::newRow("MPEG-2, 64 kbit/s, 22.05 kHz") << frames(10, QByteArray::fromHex("fff38000"), 208) << 10;
        QTest::newRow("no frames") << QByteArray("<error code=\"18\"/>").repeated(40) << 0;
    }

    void countsTheFramesThatPlay()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, frames);
        Mp3FrameIndex whole;
        whole.update(file, true);
        QCOMPARE(whole.frameCount(), frames);
        QCOMPARE(whole.lengthMs(), frames * MPEG1_MS);

        // The same file arriving in small pieces.
        Mp3FrameIndex pieces;
        QByteArray arrived;
        // 417 is no multiple of 37, so the cuts fall at changing places in the frames and can
        // split a header.
        for (qsizetype at = 0; at < file.size(); at += 37) {
            arrived += file.mid(at, 37);
            pieces.update(arrived, false);
        }
        pieces.update(arrived, true);
        QCOMPARE(pieces.frameCount(), frames);
        QCOMPARE(pieces.lengthMs(), whole.lengthMs());
    }

    void aFrameCountsOnceAllOfItAndTheNextHeaderAreIn()
    {
        const QByteArray file = frames(3);
        Mp3FrameIndex index;
        // Of the 934 bytes, 834 are two whole frames; the third has only 100 of its 417 and must
        // not count yet.
        index.update(file.left(2 * MPEG1_LENGTH + 100), false);
        QCOMPARE(index.frameCount(), 2);
        index.update(file, false); // the last frame's successor is not known yet
        QCOMPARE(index.frameCount(), 3);
        index.update(file, true);
        QCOMPARE(index.frameCount(), 3);
        QCOMPARE(index.lengthMs(), 3 * MPEG1_MS);
    }

    void findsTheFrameThatPlaysAtATime()
    {
        Mp3FrameIndex index;
        index.update(id3v2(90) + frames(10), true);
        const qint64 first = 10 + 90;
        QCOMPARE(index.frameAt(0)->offset, first);
        // 4.5 frames are about 117.6 ms, inside the frame that starts at 104.5 ms. A time exactly
        // on a border belongs to the frame that starts there, and the end of the last frame
        // belongs to none.
        const std::optional<Mp3FrameIndex::Frame> f = index.frameAt(MPEG1_MS * 4.5);
        QVERIFY(f);
        QCOMPARE(f->offset, first + 4 * MPEG1_LENGTH);
        QCOMPARE(f->startMs, 4 * MPEG1_MS);
        QCOMPARE(index.frameAt(MPEG1_MS * 4)->offset, first + 4 * MPEG1_LENGTH);
        QVERIFY(!index.frameAt(MPEG1_MS * 10));
        QVERIFY(!Mp3FrameIndex().frameAt(0));
    }

    void theEncodedTestSongsLastAsLongAsAsked()
    {
        QString error;
        const QByteArray song = FakeSongEncoder::mp3(3, 3.0, &error);
        QVERIFY2(!song.isEmpty(), qPrintable(error));
        // The same arguments have to give the same bytes on a second call.
        QCOMPARE(FakeSongEncoder::mp3(3, 3.0), song);
        Mp3FrameIndex index;
        index.update(song, true);
        // The encoder adds up to two frames of its own delay and padding.
        QVERIFY2(index.lengthMs() >= 3000 && index.lengthMs() < 3100, qPrintable(QString::number(index.lengthMs())));
    }
};

QTEST_GUILESS_MAIN(TestMp3FrameIndex)
#include "tst_Mp3FrameIndex.moc"

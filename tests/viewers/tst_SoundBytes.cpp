#include "viewers/SoundBytes.h"

#include "viewers/SoundStreamDevice.h"

#include "fakes/FakeSongEncoder.h"

#include <QSignalSpy>
#include <QtTest>

// What a song's reply holds, told apart as it arrives: a sound for the channels, or a
// document (the device's answer to an expired session comes with status 200) whose errors
// are read and which no channel ever plays.
class TestSoundBytes : public QObject
{
    Q_OBJECT

    static QByteArray song()
    {
        static const QByteArray bytes = FakeSongEncoder::mp3(3, 1.0);
        return bytes;
    }

private Q_SLOTS:
    void aReplyIsASoundOrADocument_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("document");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("an MP3") << song() << false << QList<int>{};
        QTest::newRow("an MP3 with its tag") << QByteArray("ID3\x04\0\0\0\0\0\0", 10) + song() << false << QList<int>{};
        QTest::newRow("the error as the document") << QByteArray("<error code=\"401\"/>") << true << QList<int>{401};
        QTest::newRow("errors in a reply")
            << QByteArray("<response><error code=\"401\" msg=\"Session has expired\"/><error code=\"13\"/></response>")
            << true << QList<int>{401, 13};
        QTest::newRow("mark and declaration first")
            << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<error code=\"18\" msg=\"gone\"/>") << true
            << QList<int>{18};
        QTest::newRow("blanks first") << QByteArray(" \r\n\t<error code=\"403\"/>") << true << QList<int>{403};
        QTest::newRow("a page, no error") << QByteArray("<html><body>Not here</body></html>") << true << QList<int>{};
        QTest::newRow("markup that does not parse") << QByteArray("<error code=\"401\"") << true << QList<int>{};
        QTest::newRow("blanks only") << QByteArray("  \n ") << false << QList<int>{};
    }

    void aReplyIsASoundOrADocument()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, document);
        QFETCH(QList<int>, codes);
        QVERIFY(!song().isEmpty());
        // In pieces of one byte: the kind is known only once a byte other than blanks is in.
        SoundBytes bytes;
        QSignalSpy grew(&bytes, &SoundBytes::grew);
        for (qsizetype i = 0; i < reply.size(); ++i)
            bytes.append(QByteArrayView(reply).sliced(i, 1));
        bytes.end(true);
        QCOMPARE(bytes.isDocument(), document);
        QCOMPARE(bytes.data().size(), document ? 0 : reply.size());
        QList<int> found;
        for (const MarvossError &e : bytes.documentErrors())
            found << e.errorID();
        QCOMPARE(found, codes);
        // A document wakes the reader only at its end; each piece of a sound wakes it.
        QCOMPARE(grew.count(), document || reply.trimmed().isEmpty() ? 1 : int(reply.size()) + 1);
        if (!document && reply.size() > 100)
            QVERIFY(bytes.index().lengthMs() > 900);
        // A stream device on a document reads nothing, and ends.
        SoundStreamDevice device(&bytes, 0);
        char buffer[64];
        QCOMPARE(device.read(buffer, sizeof buffer) > 0, !document);
    }

    // A document is read only so far: the rest of a long one is not kept.
    void aLongDocumentIsKeptOnlyInPart()
    {
        SoundBytes bytes;
        bytes.append("<response><error code=\"404\"/>");
        bytes.append(QByteArray(SoundBytes::MAX_DOCUMENT_BYTES * 2, ' '));
        bytes.append("</response>");
        bytes.end(true);
        QVERIFY(bytes.isDocument());
        QVERIFY(bytes.documentErrors().isEmpty()); // cut short: it does not parse
        QCOMPARE(bytes.data().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSoundBytes)
#include "tst_SoundBytes.moc"

/*
 * Points an HttpSound at a one-song device on loopback, has the device misbehave in the way a data
 * row names, and compares the error codes the sound ends with. A fault is scripted on the device's
 * server before the sound exists, the outcome is awaited through two signal spies, and the errors
 * and decoded length are read last.
 */
#include "viewers/HttpSound.h"

#include "viewers/SongLibrary.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// A song's download from the fake device over loopback, and why it failed: the device's own
// errors (also in an error document answered with status 200), else the HTTP status, else
// error 500 for a connection that failed.
class TestHttpSound : public QObject
{
    Q_OBJECT

    std::unique_ptr<OneSongDevice> m_device;

private Q_SLOTS:
    // QtTest runs this before each data row, so expired sessions and scripted faults do not carry
    // over into the next one.
    void init()
    {
        QString error;
        m_device = std::make_unique<OneSongDevice>();
        QVERIFY2(m_device->start(1, &error), qPrintable(error));
    }

    void cleanup() { m_device.reset(); }

    void aFailedDownloadSaysWhy_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("the whole song") << "song" << QList<int>{};
        QTest::newRow("an expired session, status 200") << "expired" << QList<int>{401};
        QTest::newRow("the error as the document, status 200") << "error document" << QList<int>{401};
        QTest::newRow("status 401") << "401" << QList<int>{401};
        QTest::newRow("status 403") << "403" << QList<int>{403};
        QTest::newRow("status 404") << "404" << QList<int>{404};
        QTest::newRow("status 500 with the device's error") << "500 with error" << QList<int>{18};
        QTest::newRow("a page, status 200") << "page" << QList<int>{MarvossError::FORMAT_ERROR};
        QTest::newRow("cut off mid-song") << "truncated" << QList<int>{500};
        QTest::newRow("the connection closed") << "dropped" << QList<int>{500};
    }

    void aFailedDownloadSaysWhy()
    {
        QFETCH(QString, reply);
        QFETCH(QList<int>, codes);
        FakeFault fault;
        if (reply == u"expired") {
            m_device->fixture->device().expireSessions();
        } else if (reply == u"error document") {
            fault.body = QByteArrayLiteral("<error code=\"401\"/>");
            fault.contentType = QByteArrayLiteral("application/xml");
        } else if (reply == u"500 with error") {
            fault.status = 500;
            fault.body =
                QByteArrayLiteral("<response><error code=\"18\" msg=\"Could not retrieve resource\"/></response>");
        } else if (reply == u"page") {
            fault.body = QByteArrayLiteral("<html><body>Sign in first</body></html>");
            fault.contentType = QByteArrayLiteral("text/html");
        } else if (reply == u"truncated") {
            fault.truncateAfter = m_device->fixture->device().library().content(m_device->href).size() / 2;
        } else if (reply == u"dropped") {
            fault.drop = true;
        } else if (reply != u"song") {
            // Rows named by a number become that status: "403" gives 403. A new reply in words
            // needs its own branch above, as toInt() would make it 0.
            fault.status = reply.toInt();
        }
        // This has to come before the sound is made, since nothing after its construction starts
        // the download.
        if (reply != u"song" && reply != u"expired")
            m_device->server().script("GET", QStringLiteral(".*/src"), fault);

        HttpSound sound(m_device->url(), 0);
        QSignalSpy complete(&sound, &ISound::complete);
        QSignalSpy failed(&sound, &ISound::ioError);
        // Polls with the event loop running; a sound that reports both outcomes, or neither within
        // 10 s, fails here.
        QTRY_VERIFY_WITH_TIMEOUT(complete.count() + failed.count() == 1, 10000);
        QList<int> found;
        for (const MarvossError &e : sound.errors())
            found << e.errorID();
        // Compares the whole list, so the device's 18 must stand alone, without the 500 of the
        // status beside it.
        QCOMPARE(found, codes);
        QCOMPARE(failed.count(), codes.isEmpty() ? 0 : 1);
        // Nothing of a document or of an error status is taken for sound.
        if (reply != u"song" && reply != u"truncated")
            QCOMPARE(sound.lengthMs(), 0);
        if (reply == u"song")
            QVERIFY(sound.lengthMs() > 900);
    }
};

QTEST_GUILESS_MAIN(TestHttpSound)
#include "tst_HttpSound.moc"

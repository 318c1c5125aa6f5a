/*
 * Feeds URLs to HttpUrlUtil and compares the host, the port and the request part it cuts out,
 * including the defaults used when a port or path is left out, and the error for text that is no
 * full URL.
 */
#include "remote/HttpUrlUtil.h"

#include <QtTest>

class TestHttpUrlUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("request");
        QTest::newRow("https without port") << "https://portal.example/rest/1.0" << "portal.example" << 443 << "/rest/1.0";
        // The query stays attached to the request part, and port 80 stands in for the port that is
        // not written.
        QTest::newRow("http without port") << "http://box/api?x=1" << "box" << 80 << "/api?x=1";
        QTest::newRow("written port") << "https://127.0.0.1:8443/a/b" << "127.0.0.1" << 8443 << "/a/b";
        QTest::newRow("no path") << "http://box:81" << "box" << 81 << "/";
        QTest::newRow("upper-case scheme is not https") << "HTTPS://box/x" << "box" << 80 << "/x";
    }
    void parts()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, request);
        QCOMPARE(HttpUrlUtil::getServerName(url), host);
        QCOMPARE(HttpUrlUtil::getPort(url), port);
        QCOMPARE(HttpUrlUtil::getUrlRequestObject(url), request);
    }

    void tooFewPartsIsInvalid()
    {
        QString error;
        // A failure shows in two ways, a null string as the result and a text in error, and both
        // are checked.
        QVERIFY(HttpUrlUtil::getServerNameWithPort(QStringLiteral("box/x"), &error).isNull());
        QCOMPARE(error, QStringLiteral("Invalid URL"));
    }
};

QTEST_GUILESS_MAIN(TestHttpUrlUtil)
#include "tst_HttpUrlUtil.moc"

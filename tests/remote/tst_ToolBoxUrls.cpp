#include "model/ClientConfigVO.h"
#include "model/ModelContext.h"
#include "remote/ToolBoxUrls.h"

#include "model/ModelTestUtil.h"

#include <QtTest>

class TestToolBoxUrls : public QObject
{
    Q_OBJECT

private:
    // A null `session` stands for "no session record": the third field of the context is then
    // false. The table rows use QString() for this.
    static void useContext(const QString &base, const QString &session)
    {
        // Captured by value, because the provider is called after useContext() has returned.
        ToolBox::setUrlContextProvider([base, session] {
            return ToolBox::UrlContext{base, session, !session.isNull()};
        });
    }

private Q_SLOTS:
    // Qt Test calls this slot by its name after every test function and every data row, also when
    // a check failed and the test returned early.
    void cleanup()
    {
        ToolBox::setUrlContextProvider({});
        ToolBox::setUrlOpener({});
        ModelContext::setProviders({});
    }

    void buildURL_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ToolBox::QueryPairs>("pairs");
        QTest::addColumn<bool>("addSession");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral("http://192.0.2.7:8080");
        QTest::newRow("search with escaped value and session last")
            << base << "S1D" << "/api/2.0/rest/files/search" << ToolBox::QueryPairs{{"kw", "a b&c"}} << true
            << "http://192.0.2.7:8080/api/2.0/rest/files/search?kw=a%20b%26c&VARODADIID=S1D";
        QTest::newRow("keys as written, plus kept, %u above 255")
            << base << QString() << "/x"
            << ToolBox::QueryPairs{{"k k", "1+1"}, {"t", QString::fromUtf8("\u20AC")}} << true
            << "http://192.0.2.7:8080/x?k k=1+1&t=%u20AC";
        QTest::newRow("no session flag, no pairs: no question mark")
            << base << "S1D" << "/x" << ToolBox::QueryPairs{} << false << "http://192.0.2.7:8080/x";
        QTest::newRow("no session record, no pairs") << base << QString() << "/x" << ToolBox::QueryPairs{} << true
                                                     << "http://192.0.2.7:8080/x";
        QTest::newRow("relative path without base keeps the session")
            << QString() << "S1D" << "/x" << ToolBox::QueryPairs{} << true << "/x?VARODADIID=S1D";
        QTest::newRow("full URL on the device gets no base but the session")
            << base << "S1D" << "HTTP://192.0.2.7:8080/thumb" << ToolBox::QueryPairs{} << true
            << "HTTP://192.0.2.7:8080/thumb?VARODADIID=S1D";
        QTest::newRow("foreign host never gets the session")
            << base << "S1D" << "https://portal.example/rest/1.0/sessions/marvoss"
            << ToolBox::QueryPairs{{"method", "POST"}} << true
            << "https://portal.example/rest/1.0/sessions/marvoss?method=POST";
        QTest::newRow("same host, other port is foreign")
            << base << "S1D" << "http://192.0.2.7:9090/x" << ToolBox::QueryPairs{} << true << "http://192.0.2.7:9090/x";
        // A device href is a raw name: what a path cannot carry is encoded, escapes stay.
        QTest::newRow("href with a hash, a blank and a letter beyond ASCII")
            << base << "S1D"
            << QStringLiteral("/f/Summer 2024/na\u00EFve #1.jpg/webview")
                              << ToolBox::QueryPairs{{"lastModified", "7"}} << true
                              << "http://192.0.2.7:8080/f/Summer%202024/na%C3%AFve%20%231.jpg/"
                                 "webview?lastModified=7&VARODADIID=S1D";
        QTest::newRow("href with a question mark, a lone percent and a plus")
            << base << QString() << "/f/why?/100% sure/1+1=2.jpg" << ToolBox::QueryPairs{} << true
            << "http://192.0.2.7:8080/f/why%3F/100%25%20sure/1+1=2.jpg";
        QTest::newRow("escapes already in an href stay")
            << base << QString() << "/accounts/users/a%2Fb%25c/x%u" << ToolBox::QueryPairs{} << true
            << "http://192.0.2.7:8080/accounts/users/a%2Fb%25c/x%25u";
        QTest::newRow("what else a path cannot carry")
            << base << QString() << "/f/\"<>[]^`{|}\\\x7F" << ToolBox::QueryPairs{} << true
            << "http://192.0.2.7:8080/f/%22%3C%3E%5B%5D%5E%60%7B%7C%7D%5C%7F";
        QTest::newRow("an absolute URL: its path only")
            << base << QString() << "http://other.example/a b?q=1 2#x y" << ToolBox::QueryPairs{} << true
            << "http://other.example/a%20b?q=1 2#x y";
        QTest::newRow("host named in a query is not the origin")
            << base << "S1D" << "http://evil.example/?u=http://192.0.2.7:8080" << ToolBox::QueryPairs{} << true
            << "http://evil.example/?u=http://192.0.2.7:8080";
    }
    void buildURL()
    {
        QFETCH(QString, base);
        QFETCH(QString, session);
        QFETCH(QString, path);
        QFETCH(ToolBox::QueryPairs, pairs);
        QFETCH(bool, addSession);
        QFETCH(QString, expected);
        useContext(base, session);
        QCOMPARE(ToolBox::buildURL(path, pairs, addSession), expected);
    }

    // AnyHost lifts the origin rule of the table above: the host is foreign, yet the session is
    // appended after the given pairs.
    void buildURLForThePortalSignIn()
    {
        useContext(QStringLiteral("http://192.0.2.7"), QStringLiteral("OLD"));
        QCOMPARE(ToolBox::buildURL("https://portal.example/s", {{"method", "POST"}}, ToolBox::SessionScope::AnyHost),
                 QStringLiteral("https://portal.example/s?method=POST&VARODADIID=OLD"));
    }

    // With no provider installed there is neither base nor session, so the path stays relative.
    void buildURLWithoutContext()
    {
        QCOMPARE(ToolBox::buildURL("/a", {{"x", "1"}}), QStringLiteral("/a?x=1"));
    }

    void removeVarodadiIDFromURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last pair") << "http://d/f/thumbnail?lastModified=12&VARODADIID=S"
                                   << "http://d/f/thumbnail?lastModified=12";
        QTest::newRow("only pair") << "http://d/f/src?VARODADIID=S" << "http://d/f/src";
        QTest::newRow("middle pair") << "/a?x=1&VARODADIID=S&y=2" << "/a?x=1&y=2";
        QTest::newRow("no query") << "http://d/f" << "http://d/f";
        QTest::newRow("first pair") << "/a?VARODADIID=S&x=1"
                                    << "/a?x=1";
        QTest::newRow("empty pairs kept") << "/a?x=1&&VARODADIID=S&"
                                          << "/a?x=1&&";
    }
    void removeVarodadiIDFromURL()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(ToolBox::removeVarodadiIDFromURL(url), expected);
    }

    // Scheme, host and port are dropped, path and query kept. A bare host gives "/", and a path
    // without host comes back unchanged.
    void buildQueryParamHref()
    {
        QCOMPARE(ToolBox::buildQueryParamHref("https://h:1/a/b?x=1"), QStringLiteral("/a/b?x=1"));
        QCOMPARE(ToolBox::buildQueryParamHref("http://h"), QStringLiteral("/"));
        QCOMPARE(ToolBox::buildQueryParamHref("/a"), QStringLiteral("/a"));
    }

    void goToURLUsesTheInstalledOpener()
    {
        QString opened;
        ToolBox::setUrlOpener([&](const QString &url, const QString &window) { opened = url + u' ' + window; });
        ToolBox::goToURL("http://d/f/download?VARODADIID=S", "_blank");
        // The opener writes to the local `opened`, so it is taken out before a failing QCOMPARE
        // can leave the function.
        ToolBox::setUrlOpener({});
        QCOMPARE(opened, QStringLiteral("http://d/f/download?VARODADIID=S _blank"));
    }

    void installersOpenTheConfiguredPages()
    {
        QStringList opened;
        ToolBox::setUrlOpener([&](const QString &url, const QString &window) { opened << url + " " + window; });
        ToolBox::installWMP(); // no configuration: nothing
        QVERIFY(opened.isEmpty());
        // Escaped rather than raw: moc reads the "//" of a URL split over lines as a comment.
        auto config = std::make_shared<ClientConfigVO>(xml("<clientConfig windowsMediaPlayerDownloadURL=\"https://w\""
                                                           " quicktimeMediaPlayerDownloadURL=\"https://q\"/>"));
        // The lambda shares ownership of the record and keeps it alive until cleanup() replaces
        // the providers.
        ModelContext::setProviders({.clientConfig = [config] { return config; }});
        ToolBox::installWMP();
        ToolBox::installQTP();
        QCOMPARE(opened, QStringList({"https://w _blank", "https://q _blank"}));
    }
};

QTEST_GUILESS_MAIN(TestToolBoxUrls)
#include "tst_ToolBoxUrls.moc"

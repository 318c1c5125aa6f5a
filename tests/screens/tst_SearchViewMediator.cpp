// The search screen's mediator against the fake device: which queries are sent and how, the
// client-side filters, the answers and faults, opening results by type, and coming back.

#include "app/OrvelleScreens.h"
#include "common/Constants.h"
#include "model/AssetVO.h"
#include "model/AudioVO.h"
#include "model/ImageVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "screens/HomeView.h"
#include "screens/LoginView.h"
#include "screens/SearchView.h"
#include "screens/SearchViewMediator.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/frame/ViewRegistry.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/AssetIconFactory.h"
#include "viewers/PhotoView.h"

#include "screens/SearchTestLibrary.h"
#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"
#include "viewers/ViewerTestDoubles.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {
std::shared_ptr<UserVO> makeUser()
{
    return std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\" href=\"/api/2.0/rest/users/demo\"/>"));
}

// Reads through viewAt() and length(), which follow the filter, whereas at() and size() cover the
// whole answer. The names thus come out as the list shows them; null results give an empty list.
QStringList namesOf(const std::shared_ptr<SearchResultsVO> &results)
{
    QStringList names;
    for (qsizetype row = 0; results && row < results->length(); ++row)
        names << results->viewAt(row)->name();
    return names;
}
} // namespace

class TestSearchViewMediator : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    std::unique_ptr<FakeServerFixture> m_device;
    std::unique_ptr<Orvelle> m_app;
    // Registered with the facade for PUSH_VIEW and LOGOUT; this second reference lets the tests
    // read the entries.
    std::shared_ptr<RecordingMediator> m_recorder;
    // Address and window name of each call to the URL opener, filled by the function that init()
    // installs.
    QList<std::pair<QString, QString>> m_opened;

    ViewNavigator *nav() const { return m_app->navigator(); }
    SearchView *search() const { return qobject_cast<SearchView *>(nav()->activeView()); }
    // Null also when another screen is active, so after a push the results have to be read from
    // the navigator's entry or from a pointer kept before.
    std::shared_ptr<SearchResultsVO> results() const { return search() ? search()->currentSearchResults() : nullptr; }
    FakeHttpServer &server() { return m_device->device().server(); }

    // The search screen over the home screen, signed in to a device with the sea library,
    // once the answer to its activation's quiet search is in.
    void openSearch()
    {
        QString error;
        m_device = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_device, qPrintable(error));
        searchtest::install(m_device->device(), searchtest::seaLibrary());
        ModuleShell::getInstance()->setUser(makeUser());
        m_app = std::make_unique<Orvelle>();
        m_app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        nav()->setTransitionDuration(0);
        m_app->resize(480, 800);
        m_app->start();
        // The recorder is in place before the search screen opens. Opening by the signal adds no
        // PUSH_VIEW to it, so tests that open a result can count from 0.
        m_recorder = std::make_shared<RecordingMediator>(
            QStringLiteral("recorder"), QStringList{ApplicationFacade::PUSH_VIEW, Constants::LOGOUT});
        m_app->facade()->registerMediator(m_recorder);
        Q_EMIT m_app->showSearchView();
        QVERIFY(search());
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        QTRY_VERIFY(results());
        // The activation's own query has two letters, one fewer than a typed query needs, so it
        // cannot be mistaken for a search that a test typed.
        QCOMPARE(results()->query(), QStringLiteral("ov"));
        server().clearLog();
    }

    // The "kw" values, as written on the wire, of the searches that `action` sent.
    QList<QByteArray> keywordsSentBy(const std::function<void()> &action)
    {
        server().clearLog();
        action();
        // Gives work queued by the action a chance to start; otherwise the count of active
        // requests could be 0 simply because none has begun.
        QCoreApplication::processEvents();
        // QTRY_COMPARE contains a plain return, which does not compile in a function that returns
        // a value. Inside the lambda it does; on a time-out the test is marked as failed and the
        // lines below still run.
        [&] { QTRY_COMPARE(HttpService::instance().activeCount(), 0); }();
        QList<QByteArray> sent;
        for (const FakeHttpRequest &request : server().requestsTo(QStringLiteral("/api/2\\.0/rest/files/search")))
            sent << request.rawQueryValue(QStringLiteral("kw"));
        return sent;
    }

    // Replaces the field's text and presses the search button. Whether anything is sent is up to
    // the mediator: a short query or the one already on show gives an empty list.
    QList<QByteArray> type(const QString &text)
    {
        return keywordsSentBy([this, text] {
            search()->searchQueryInput()->setText(text);
            search()->searchBtn()->click();
        });
    }

    QList<QByteArray> tapFilter(const QString &filter)
    {
        return keywordsSentBy([this, filter] { search()->filterButton(filter)->click(); });
    }

    // Selecting a row is what opens a result. The search goes through the rows on show, so an item
    // hidden by the filter is not found, and the failure then marks the test but does not end the
    // caller.
    void selectNamed(const QString &name)
    {
        OvList *list = search()->searchResultsList();
        for (int row = 0; row < list->count(); ++row) {
            if (AssetIconFactory::toAsset(list->model()->itemAt(row))->name() == name) {
                list->setSelectedIndex(row);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no result named ") + name));
    }

private Q_SLOTS:
    // Runs before each test and data row. Addresses are collected here and not opened, so no
    // browser starts during a test.
    void init()
    {
        m_opened.clear();
        ToolBox::setUrlOpener([this](const QString &url, const QString &window) { m_opened.append({url, window}); });
    }

    void cleanup()
    {
        // No answer of this test may land in the next one.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        // The installed function refers to this object and its list, so it is taken out again.
        // Recorder, window and device then go in this order, the device last because the window
        // talks to it.
        ToolBox::setUrlOpener({});
        m_recorder.reset();
        m_app.reset();
        m_device.reset();
        FakeServerFixture::resetClientState();
        // Some tests empty the view registry to keep screens from opening. Registering all screens
        // again gives the next test the full set.
        OrvelleScreens::registerAll();
    }

    // The query is the field's text in lower case with its blanks, from three UTF-16 units on,
    // escaped by the device's escape rule: %XX up to U+00FF, %uXXXX above.
    void aQueryIsSentFromThreeCharactersInLowerCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<QByteArray>>("sent");
        QTest::newRow("two letters") << "ab" << QList<QByteArray>{};
        QTest::newRow("three capitals") << "ABC" << QList<QByteArray>{"abc"};
        QTest::newRow("three blanks") << "   " << QList<QByteArray>{"%20%20%20"};
        // The leading blank counts as a character and is not trimmed; without it the text would be
        // too short, as in the first row.
        QTest::newRow("two letters and a blank") << " ab" << QList<QByteArray>{"%20ab"};
        // Traced: "é" is U+00E9 and gives %E9, the blank %20, the euro sign %u20AC. The last
        // letter, U+015C, is put in lower case first and so is sent as %u015D.
        QTest::newRow("above U+00FF") << QStringLiteral("Café \u20AC\u015C")
                                                        << QList<QByteArray>{"caf%E9%20%u20AC%u015D"};
        // The "a" is one unit and the second character the pair D83C and DF0A, three in all, which
        // is just enough to be sent; each half of the pair is escaped by itself.
        QTest::newRow("one character above U+FFFF is two units")
            << QStringLiteral("a\U0001F30A") << QList<QByteArray>{"a%uD83C%uDF0A"};
    }

    void aQueryIsSentFromThreeCharactersInLowerCase()
    {
        QFETCH(QString, typed);
        QFETCH(QList<QByteArray>, sent);
        openSearch();
        QCOMPARE(type(typed), sent);
        QCOMPARE(search()->showLoadingIndicator(), false);
        // The device echoes the query it received, so this also shows that the escapes were read
        // back to the same text. A query that was not sent leaves the earlier answer, hence the
        // condition.
        if (!sent.isEmpty())
            QCOMPARE(results()->query(), typed.toLower());
    }

    // Compared with the query the device echoed for the answer on show.
    void theQueryOfTheAnswerOnShowIsNotSentAgain()
    {
        openSearch();
        // "Sea" goes out as "sea" and that is what the device echoes. Typing "sea" next matches
        // the echo and sends nothing, while "seas" differs and is sent.
        QCOMPARE(type(QStringLiteral("Sea")), QList<QByteArray>{"sea"});
        QCOMPARE(results()->query(), QStringLiteral("sea"));
        QCOMPARE(type(QStringLiteral("sea")), QList<QByteArray>{});
        QCOMPARE(type(QStringLiteral("seas")), QList<QByteArray>{"seas"});
    }

    // While the first request is open, the answer on show is still the one to "ov". The second
    // press therefore finds a different query and sends "sea" once more; the indicator is off when
    // both have ended.
    void aSearchUnderWayIsSentAgain()
    {
        openSearch();
        const QList<QByteArray> sent = keywordsSentBy([this] {
            search()->searchQueryInput()->setText(QStringLiteral("sea"));
            search()->searchBtn()->click();
            QVERIFY(search()->showLoadingIndicator());
            search()->searchBtn()->click();
        });
        QCOMPARE(sent, (QList<QByteArray>{"sea", "sea"}));
        QVERIFY(!search()->showLoadingIndicator());
    }

    // With the field unchanged a filter narrows the kept answer here and asks the device
    // nothing; the results themselves keep every item.
    void aFilterTapWithAnUnchangedFieldAsksNothing_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("photos") << SearchView::SEARCH_PHOTO_MEDIA << QStringList{"Sea view.jpg", "Seaside walk.jpg"};
        QTest::newRow("music") << SearchView::SEARCH_MUSIC_MEDIA << QStringList{"Sea song.mp3", "Sea shanty.mp3"};
        QTest::newRow("videos") << SearchView::SEARCH_VIDEO_MEDIA << QStringList{"Sea waves.avi"};
        QTest::newRow("documents") << SearchView::SEARCH_DOCUMENT_MEDIA << QStringList{"Sea notes.pdf"};
        QTest::newRow("all, folders included")
            << SearchView::SEARCH_ALL_MEDIA
            << QStringList{"Sea shells",       "Sea view.jpg",  "Sea song.mp3",  "Sea waves.avi",
                           "Seaside walk.jpg", "Sea notes.pdf", "Sea shanty.mp3"};
    }

    void aFilterTapWithAnUnchangedFieldAsksNothing()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        openSearch();
        type(QStringLiteral("sea"));
        // The screen starts with all media chosen, so tapping that filter straight away would
        // prove nothing. Going through the documents first makes the row test a real change back
        // to the full list.
        if (filter == SearchView::SEARCH_ALL_MEDIA)
            tapFilter(SearchView::SEARCH_DOCUMENT_MEDIA); // from another filter back to all
        QCOMPARE(tapFilter(filter), QList<QByteArray>{});
        QCOMPARE(namesOf(results()), shown);
        QCOMPARE(search()->searchResultsList()->count(), shown.size());
        // The list shows the filtered rows, yet size() still counts the seven items of the answer,
        // which is what lets the next filter work without a request.
        QCOMPARE(results()->size(), 7);
        QCOMPARE(results()->filterFunctionID(), filter);
        QCOMPARE(search()->currentSearchFilter(), filter);
        QVERIFY(search()->filterButton(filter)->property("selected").toBool());
    }

    // A new query in the field: the marks of the shown answer go, the query is sent, and its
    // answer comes up under the new filter.
    void aFilterTapWithANewQuerySearchesIt()
    {
        openSearch();
        type(QStringLiteral("sea"));
        // Kept because the new answer replaces this object on the screen, and the check on its
        // cleared mark needs it afterwards. Item 1 is "Sea view.jpg", behind the folder "Sea
        // shells".
        const std::shared_ptr<SearchResultsVO> sea = results();
        QCOMPARE(sea->at(1)->matchedKeyword(), QStringLiteral("sea"));
        // The search button is not pressed; the tap on the filter alone has to notice the changed
        // text and send it.
        search()->searchQueryInput()->setText(QStringLiteral("song"));
        QCOMPARE(tapFilter(SearchView::SEARCH_MUSIC_MEDIA), QList<QByteArray>{"song"});
        QCOMPARE(sea->at(1)->matchedKeyword(), QString());
        QCOMPARE(results()->query(), QStringLiteral("song"));
        QCOMPARE(namesOf(results()), (QStringList{"Sea song.mp3", "Lake song.mp3"}));
        QCOMPARE(results()->filterFunctionID(), SearchView::SEARCH_MUSIC_MEDIA);
    }

    // A filter chosen before the user's first search narrows the quiet search's answer and
    // holds for the next answer.
    void aFilterTapBeforeAnySearchAppliesToTheNextAnswer()
    {
        openSearch();
        // The shown answer belongs to "ov" and the field is empty, so the texts differ, but an
        // empty query is below three characters. The video filter is remembered and leaves one of
        // the seven results of the next search.
        QCOMPARE(tapFilter(SearchView::SEARCH_VIDEO_MEDIA), QList<QByteArray>{});
        QCOMPARE(type(QStringLiteral("sea")), QList<QByteArray>{"sea"});
        QCOMPARE(namesOf(results()), QStringList{"Sea waves.avi"});
    }

    void theActivationAnswerFillsTheList()
    {
        openSearch();
        // The one match is "Cove.jpg", which has the query "ov" in the middle of its name.
        QCOMPARE(namesOf(results()), QStringList{"Cove.jpg"});
        QCOMPARE(search()->searchResultsList()->count(), 1);
    }

    void anAnswerWithoutItemsEmptiesTheListAndKeepsTheFilter()
    {
        openSearch();
        type(QStringLiteral("sea"));
        tapFilter(SearchView::SEARCH_PHOTO_MEDIA);
        // An answer without items is still an answer: it replaces the two photos by an empty list,
        // while the filter stays chosen for the next search.
        QCOMPARE(type(QStringLiteral("nothing like it")), QList<QByteArray>{"nothing%20like%20it"});
        QCOMPARE(search()->searchResultsList()->count(), 0);
        QCOMPARE(search()->currentSearchFilter(), SearchView::SEARCH_PHOTO_MEDIA);
    }

    // The field holds the query of the results on show, so that a filter tap narrows them:
    // on the first open (the quiet search's answer) and on coming back (the kept results).
    // What the user typed since is never replaced.
    void theFieldHoldsTheQueryOfTheResultsOnShow()
    {
        openSearch();
        QCOMPARE(search()->searchQueryInput()->text(), QStringLiteral("ov"));
        QCOMPARE(tapFilter(SearchView::SEARCH_MUSIC_MEDIA), QList<QByteArray>{});
        QCOMPARE(search()->searchResultsList()->count(), 0);
        tapFilter(SearchView::SEARCH_ALL_MEDIA);

        type(QStringLiteral("sea"));
        m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                          QVariantList{QStringLiteral("HomeView"), QVariant()});
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        m_app->facade()->sendNotification(ApplicationFacade::POP_VIEW);
        QVERIFY(search());
        QCOMPARE(search()->searchQueryInput()->text(), QStringLiteral("sea"));
        server().clearLog();
        search()->filterButton(SearchView::SEARCH_MUSIC_MEDIA)->click();
        QCOMPARE(namesOf(results()), (QStringList{"Sea song.mp3", "Sea shanty.mp3"}));
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        QCOMPARE(results()->query(), QStringLiteral("ov")); // the quiet search's answer came
        // Only the activation's quiet search went out, no search for the field.
        for (const FakeHttpRequest &request : server().requestsTo(QStringLiteral("/api/2\\.0/rest/files/search")))
            QCOMPARE(request.rawQueryValue(QStringLiteral("kw")), QByteArray("ov"));

        // A query typed while an answer is on its way stays in the field.
        search()->searchQueryInput()->setText(QStringLiteral("lake"));
        search()->searchBtn()->click();
        search()->searchQueryInput()->setText(QStringLiteral("lakes"));
        QTRY_COMPARE(results()->query(), QStringLiteral("lake"));
        QCOMPARE(search()->searchQueryInput()->text(), QStringLiteral("lakes"));
    }

    // A search whose reply the request pipeline keeps to itself sends neither answer nor
    // fault: the loading prompt ends all the same.
    void aReplyThePipelineKeepsEndsTheLoadingPrompt_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("session time-out") << int(MarvossError::SESSION_TIMEOUT);
        QTest::newRow("forbidden") << int(MarvossError::FORBIDDEN);
        QTest::newRow("release mismatch") << int(MarvossError::RELEASE_VERSION);
    }

    void aReplyThePipelineKeepsEndsTheLoadingPrompt()
    {
        QFETCH(int, error);
        openSearch();
        FakeFault fault;
        fault.errors = {{error, QStringLiteral("kept")}};
        fault.delayMs = 100;
        server().script("GET", QStringLiteral("/api/2\\.0/rest/files/search"), fault);
        search()->searchQueryInput()->setText(QStringLiteral("sea"));
        search()->searchBtn()->click();
        QVERIFY(search()->showLoadingIndicator());
        QVERIFY(!search()->loadingPrompt()->isHidden());
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!search()->showLoadingIndicator());
        QVERIFY(search()->loadingPrompt()->isHidden());
        QCOMPARE(results()->query(), QStringLiteral("ov"));
    }

    // A failed search stops the indicator, clears the marks and keeps the answer on show.
    void aFaultKeepsTheResultsAndStopsTheIndicator()
    {
        openSearch();
        type(QStringLiteral("sea"));
        // The same pointer is compared after the fault, which shows that the old answer was kept
        // and not built anew.
        const std::shared_ptr<SearchResultsVO> sea = results();
        FakeFault fault;
        fault.errors = {{18, QStringLiteral("Could not retrieve resource")}};
        server().script("GET", QStringLiteral("/api/2\\.0/rest/files/search"), fault);
        QCOMPARE(type(QStringLiteral("seas")), QList<QByteArray>{"seas"});
        QVERIFY(!search()->showLoadingIndicator());
        QCOMPARE(results(), sea);
        QCOMPARE(search()->searchResultsList()->count(), 7);
        // The marks show the earlier keyword "sea"; they went when the search for "seas" started
        // and do not come back with the fault.
        QCOMPARE(sea->at(1)->matchedKeyword(), QString());
    }

    // The viewers browse the results, not the item's folder; a document goes to the browser.
    void aResultOpensByItsType_data()
    {
        // `collection` tells whether the screen gets a media collection over the results or the
        // item itself. `autoStart` matters only for a collection: the song starts playing, the
        // photo does not. An empty screen name stands for a document, which pushes nothing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("collection");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("photo") << "Seaside walk.jpg"
                               << "PhotoView" << true << false;
        QTest::newRow("song") << "Sea shanty.mp3"
                              << "MusicView" << true << true;
        QTest::newRow("video") << "Sea waves.avi"
                               << "VideoView" << false << false;
        QTest::newRow("folder") << "Sea shells"
                                << "MediaCollectionView" << false << false;
        QTest::newRow("document") << "Sea notes.pdf" << QString() << false << false;
    }

    void aResultOpensByItsType()
    {
        QFETCH(QString, name);
        QFETCH(QString, screen);
        QFETCH(bool, collection);
        QFETCH(bool, autoStart);
        openSearch();
        type(QStringLiteral("sea"));
        // The pushes are recorded, not carried out: none of the screens is registered here.
        ViewRegistry::clear();
        ViewRegistry::registerView<HomeView>();
        ViewRegistry::registerView<LoginView>();
        ViewRegistry::registerView<SearchView>();
        const std::shared_ptr<SearchResultsVO> shown = results();
        selectNamed(name);

        QCOMPARE(qobject_cast<SearchView *>(nav()->activeView()), search());
        if (screen.isEmpty()) {
            QCOMPARE(m_recorder->count(ApplicationFacade::PUSH_VIEW), 0);
            QCOMPARE(m_opened.size(), 1);
            const QString href = shown->at(5)->href();
            QCOMPARE(m_opened[0].first,
                     m_device->device().baseUrl() + href
                         + QStringLiteral("/download?VARODADIID=") + m_device->device().lastSessionId());
            QCOMPARE(m_opened[0].second, Constants::_BLANK);
            // The screen stays: a second tap on the same document opens it again.
            selectNamed(name);
            QCOMPARE(m_opened.size(), 2);
            QCOMPARE(m_opened[1], m_opened[0]);
            return;
        }
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_recorder->count(ApplicationFacade::PUSH_VIEW), 1);
        const QVariantList body = m_recorder->entries.last().body.toList();
        QCOMPARE(body.value(0).toString(), screen);
        const auto media = body.value(1).value<std::shared_ptr<MediaCollectionVO>>();
        if (collection) {
            QVERIFY(media);
            QCOMPARE(media->dataProviderResults(), shown);
            QCOMPARE(media->startAsset()->name(), name);
            QCOMPARE(media->autoStart(), autoStart);
        } else {
            QVERIFY(!media);
            const AssetVO::Ptr item = AssetIconFactory::toAsset(body.value(1));
            QVERIFY(item);
            QCOMPARE(item->name(), name);
        }
    }

    // End to end: a photo chosen among results of every kind opens the viewer, which steps
    // through the results' photos only, in answer order, and loads each from the device.
    void thePhotoViewerStepsThroughTheResultsPhotosOnly()
    {
        RecordedPlatform platform; // the viewer's full screen and keep-awake, recorded
        openSearch();
        type(QStringLiteral("sea"));
        QCOMPARE(search()->searchResultsList()->count(), 7);
        selectNamed(QStringLiteral("Sea view.jpg"));
        auto *viewer = qobject_cast<PhotoView *>(nav()->activeView());
        QVERIFY(viewer);
        viewer->setTransitionDurations(0, 0);
        QTRY_COMPARE(viewer->title(), QStringLiteral("Sea view.jpg (1/2)"));
        QVERIFY(!viewer->hasPrevImage());
        viewer->onSwipe(-1);
        QTRY_COMPARE(viewer->title(), QStringLiteral("Seaside walk.jpg (2/2)"));
        QVERIFY(!viewer->hasNextImage());
        const std::shared_ptr<SearchResultsVO> sea =
            nav()->entries().value(1).data.value<std::shared_ptr<SearchResultsVO>>();
        QVERIFY(sea);
        // Waited for as such: a picture's load may still queue in the content cache behind a
        // thumbnail that is being written, while no request is under way.
        const auto pictures = [this] {
            QStringList asked;
            for (const FakeHttpRequest &request : server().requestsTo(QStringLiteral(".*/webview")))
                asked << request.routedPath();
            return asked;
        };
        QTRY_COMPARE(pictures(), (QStringList{sea->at(1)->href() + u"/webview", sea->at(4)->href() + u"/webview"}));
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        QCOMPARE(pictures().size(), 2);

        m_app->facade()->sendNotification(ApplicationFacade::POP_VIEW);
        QVERIFY(search());
        QCOMPARE(results(), sea);
    }

    // An href from the device that would leave it, or is no web address, is not opened.
    void aDocumentOffTheDeviceIsNotOpened_data()
    {
        QTest::addColumn<QString>("href");
        QTest::newRow("another host") << "http://elsewhere.example/files/notes.pdf";
        // The marker is replaced by the device's own scheme and host, which gives an address that
        // differs from the device in nothing but the port.
        QTest::newRow("another port") << "%1:1/files/notes.pdf";
        QTest::newRow("a local file") << "file:///etc/passwd";
        QTest::newRow("a script") << "javascript:alert(1)//";
    }

    void aDocumentOffTheDeviceIsNotOpened()
    {
        QFETCH(QString, href);
        openSearch();
        // Split at the colons, the base address has three parts: scheme, host and port. Parts 0 to
        // 1 are kept, which drops the port and leaves the colon after the scheme in place.
        const QString baseHost = m_device->device().baseUrl().section(u':', 0, 1);
        const QString target = href.contains(u"%1") ? href.arg(baseHost) : href;
        // The route answers the search with one document carrying the row's href. It captures
        // `target` by value, because it runs later, when the request comes in.
        m_device->device().addRoute(
            "GET", FakeDevice::API + QStringLiteral("/files/search"), [target](const FakeHttpRequest &) {
                       XmlElement::Ptr results = XmlElement::create(QStringLiteral("files"));
                       // The query echoed to the client, the same text that the test types.
                       results->setAttribute(u"keywords", QStringLiteral("notes"));
                       XmlElement::Ptr document = XmlElement::create(QStringLiteral("file"));
                       document->setAttribute(u"name", QStringLiteral("notes.pdf"));
                       document->setAttribute(u"type", QStringLiteral("document"));
                       document->setAttribute(u"href", target);
                       results->appendChild(document);
                       return FakeDevice::reply(results);
                   });
        type(QStringLiteral("notes"));
        QCOMPARE(search()->searchResultsList()->count(), 1);
        selectNamed(QStringLiteral("notes.pdf"));
        // Neither the browser nor another screen may be asked for; the row was on show and was
        // selected, so an empty record comes from the refusal and not from a missing result.
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_recorder->count(ApplicationFacade::PUSH_VIEW), 0);
    }

    // Music started from the results moves on through the results' songs, whichever filter
    // the screen shows meanwhile.
    void musicFromTheResultsFollowsTheirSongsWhateverTheFilter()
    {
        openSearch();
        type(QStringLiteral("sea"));
        tapFilter(SearchView::SEARCH_MUSIC_MEDIA);
        // The player's screen is not registered, so the push is recorded and the search screen
        // stays, with its filter buttons within reach of the test.
        ViewRegistry::clear();
        ViewRegistry::registerView<HomeView>();
        ViewRegistry::registerView<SearchView>();
        selectNamed(QStringLiteral("Sea song.mp3"));
        const auto media =
            m_recorder->entries.last().body.toList().value(1).value<std::shared_ptr<MediaCollectionVO>>();
        QVERIFY(media);
        auto player = std::make_shared<FakeMediaPlayer>();
        // The collection finds the next song from what its player holds as the current one, so the
        // fake player is given the chosen song as if it were playing.
        player->setMediaSource(std::dynamic_pointer_cast<MultimediaAssetVO>(media->startAsset()));
        media->setAudioPlayer(player);
        tapFilter(SearchView::SEARCH_PHOTO_MEDIA);
        QCOMPARE(search()->searchResultsList()->count(), 2);
        // The songs of the answer are items 2 and 6, "Sea song.mp3" and "Sea shanty.mp3". The
        // screen now lists photos, yet the step goes from the first song to the second.
        const std::shared_ptr<MultimediaAssetVO> next = media->getNextSong();
        QVERIFY(next);
        QCOMPARE(next->name(), QStringLiteral("Sea shanty.mp3"));
    }

    // Back from a screen opened here: the kept answer under its filter, until the answer to
    // the activation's quiet search replaces it under that same filter.
    void comingBackShowsTheKeptResultsUnderTheirFilter()
    {
        openSearch();
        type(QStringLiteral("sea"));
        tapFilter(SearchView::SEARCH_PHOTO_MEDIA);
        const std::shared_ptr<SearchResultsVO> sea = results();
        m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                          QVariantList{QStringLiteral("HomeView"), QVariant()});
        QVERIFY(qobject_cast<HomeView *>(nav()->activeView()));
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        m_app->facade()->sendNotification(ApplicationFacade::POP_VIEW);

        QVERIFY(search());
        // These checks follow the pop without running the event loop, since the answer to the new
        // quiet search would replace the kept results. A waiting macro put before them would make
        // the outcome depend on timing.
        QCOMPARE(results(), sea);
        QCOMPARE(search()->currentSearchFilter(), SearchView::SEARCH_PHOTO_MEDIA);
        QVERIFY(search()->filterButton(SearchView::SEARCH_PHOTO_MEDIA)->property("selected").toBool());
        QCOMPARE(namesOf(results()), (QStringList{"Sea view.jpg", "Seaside walk.jpg"}));
        QTRY_COMPARE(results()->query(), QStringLiteral("ov"));
        // "Cove.jpg" is a photo and so passes the filter that was kept; under another filter the
        // same answer would show an empty list.
        QCOMPARE(namesOf(results()), QStringList{"Cove.jpg"});
        QCOMPARE(results()->filterFunctionID(), SearchView::SEARCH_PHOTO_MEDIA);
    }

    // Leaving stops the indicator; an answer that arrives afterwards is not taken.
    void anAnswerAfterLeavingIsNotTaken()
    {
        openSearch();
        const std::shared_ptr<SearchResultsVO> ov = results();
        search()->searchQueryInput()->setText(QStringLiteral("sea"));
        search()->searchBtn()->click();
        // After the push search() is null, so the view is held by a plain pointer. It is read
        // once, right after the push and before events run, when the view has not been deleted
        // yet.
        SearchView *leaving = search();
        QVERIFY(leaving->showLoadingIndicator());
        m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW,
                                          QVariantList{QStringLiteral("HomeView"), QVariant()});
        QVERIFY(!leaving->showLoadingIndicator());
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        // The answer to "sea" has come in by now, but the entry of the search screen must still
        // hold the earlier results, the same object as before.
        QCOMPARE(nav()->entries().value(1).data.value<std::shared_ptr<SearchResultsVO>>(), ov);
    }

    // The screen is no dead end: back leaves it, and its view menu logs out.
    void backAndTheViewMenuWork()
    {
        openSearch();
        QVERIFY(search()->viewMediatorInstance());
        QToolButton *back = search()->findChild<QToolButton *>(QStringLiteral("back"));
        // A missing button and one that was explicitly hidden both fail here.
        QVERIFY(back && !back->isHidden());
        back->click();
        QVERIFY(qobject_cast<HomeView *>(nav()->activeView()));
        // One entry is left, the home screen, so back has removed the search screen and not put
        // another on top.
        QCOMPARE(nav()->length(), 1);

        Q_EMIT m_app->showSearchView();
        QVERIFY(search());
        QCOMPARE(search()->viewMenuItems().size(), 1);
        // The log-out is counted by the recorder, which was registered for that notification as
        // well.
        search()->viewMenuItems().first()->trigger();
        QCOMPARE(m_recorder->count(Constants::LOGOUT), 1);
    }
};

QTEST_MAIN(TestSearchViewMediator)
#include "tst_SearchViewMediator.moc"

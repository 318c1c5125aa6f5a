// The image-cache test screen against a web server on loopback: nothing fetched while its
// address setting is empty, a fresh download at every visit stored and shown from its file,
// silence on failure, and back.

#include "model/MediaCollectionVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "screens/HomeView.h"
#include "screens/ImageCacheView.h"
#include "services/DatabaseHelper.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/pictures/OvImage.h"
#include "ui/popups/PopUpManager.h"

#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/widgets/ScreenRegistration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Used both to draw the logo and to look for it in the grabbed window.
const QColor LOGO(0xe0, 0x60, 0x20);

// A small logo: an orange disc on white.
QByteArray logoBytes()
{
    // Called for every answer of the server and again for the expected file content, so it must
    // give the same bytes each time; nothing in the drawing may depend on time or chance.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(LOGO);
    painter.setPen(Qt::NoPen);
    // The disc is centred on (32, 32) and leaves a margin of 4 pixels, so the middle of the
    // picture is solid LOGO, away from the smoothed edge.
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    // The drawing is ended before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::shared_ptr<UserVO> makeUser()
{
    return std::make_shared<UserVO>(XmlElement::parse("<user username=\"demo\" href=\"/api/2.0/rest/users/demo\"/>"));
}

bool near(QColor a, QColor b, int tolerance)
{
    // Each channel is compared by itself and the limit is included: with tolerance 12, a red of
    // 212 still matches 224 and 211 does not.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}
} // namespace

class TestImageCacheView : public QObject
{
    Q_OBJECT

private:
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    std::unique_ptr<FakeServerFixture> m_device;
    std::unique_ptr<Orvelle> m_app;
    // One directory for the whole run: it holds the settings file, rewritten by each startApp(),
    // and the storage directory.
    QTemporaryDir m_dir;
    // The status the logo's route answers with; a test may change it after startApp().
    int m_logoStatus = 200;

    // Null unless the image-cache screen is the active one, and a different object after each
    // visit.
    ImageCacheView *screen() const { return qobject_cast<ImageCacheView *>(m_app->navigator()->activeView()); }
    // Uses the same pattern as the route in startApp(), so failed answers are counted too.
    QList<FakeHttpRequest> logoRequests()
    {
        return m_device->device().server().requestsTo(QStringLiteral("/logo\\.png"));
    }
    QString logoUrl() const { return m_device->device().baseUrl() + QStringLiteral("/logo.png"); }

    // The home screen, signed in to the device, with this settings file (none when empty).
    void startApp(const QByteArray &settings)
    {
        QString error;
        // The server comes first, because its address is needed for the settings file and is known
        // only once it runs.
        m_device = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_device, qPrintable(error));
        m_device->device().addRoute(
            "GET", QStringLiteral("/logo\\.png"),
                                  [this](const FakeHttpRequest &) {
                                      FakeHttpResponse response = FakeHttpResponse::bytes(logoBytes(), "image/png");
                                      // Read at each request, not when the route is added, which
                                      // lets a test turn the answer into a 404 once the
                                      // application is up.
                                      response.status = m_logoStatus;
                                      return response;
                                  },
                                  FakeDevice::Access::Open);
        ModuleShell::getInstance()->setUser(makeUser());
        m_app = std::make_unique<Orvelle>();
        const QString path = m_dir.filePath(QStringLiteral("Orvelle-settings.xml"));
        // A settings file left by an earlier test would otherwise be read by a test that wants
        // none.
        QFile::remove(path);
        if (!settings.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // @LOGO@ stands for the logo's address on the running server. The replacement is made
            // in a copy, as `settings` is const, and the file is closed at the end of this block,
            // before the application reads it.
            file.write(QByteArray(settings).replace("@LOGO@", logoUrl().toUtf8()));
        }
        m_app->setSettingsFile(path);
        m_app->navigator()->setTransitionDuration(0);
        m_app->resize(480, 800);
        m_app->start();
        // Settings are loaded in the background, so the address may be used only after this wait.
        QTRY_VERIFY(m_app->isSettingsLoaded());
        QVERIFY(qobject_cast<HomeView *>(m_app->navigator()->activeView()));
        // The home screen's own requests are over when this returns; a test that clears the
        // server's log afterwards sees only what its own steps cause.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
    }

    // The home screen's event, the only way in.
    void openScreen()
    {
        auto *home = qobject_cast<HomeView *>(m_app->navigator()->activeView());
        QVERIFY(home);
        // The screen must be active straight after the signal, which works because startApp() set
        // the transition to zero. The home screen has to be on top before the call.
        Q_EMIT home->viewImageCache();
        QVERIFY(screen());
    }

    static void storeOldPicture(const QString &path)
    {
        // The storage directory need not exist yet when a test puts a file there before the screen
        // has run.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Not a readable image on purpose: what matters is only that the file exists and is later
        // gone.
        file.write("an earlier visit's picture");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any screen is opened, so the stored picture goes to the temporary directory
        // and not to the user's own storage.
        DatabaseHelper::setStorageDirectory(m_dir.filePath(QStringLiteral("storage")));
    }

    void cleanupTestCase() { DatabaseHelper::setStorageDirectory(QString()); }

    // Undoes the 404 of the failure test.
    void init() { m_logoStatus = 200; }

    void cleanup()
    {
        // An answer still under way would reach an application that is being taken down, so the
        // wait comes before the resets.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        m_app.reset();
        m_device.reset();
        FakeServerFixture::resetClientState();
    }

    // The setting is empty unless the settings file names a picture: then nothing is fetched,
    // and the picture of an earlier visit is still deleted.
    void anEmptyAddressFetchesNothing_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("no settings file") << QByteArray();
        QTest::newRow("no attribute") << QByteArray(R"(<clientConfig enableAdMob="false"/>)");
        QTest::newRow("empty") << QByteArray(R"(<clientConfig imageCacheTestURL=""/>)");
        // Blanks count as empty: the address is a string of three spaces, and the test trims it
        // before its check.
        QTest::newRow("blanks") << QByteArray(R"(<clientConfig imageCacheTestURL="   "/>)");
    }

    void anEmptyAddressFetchesNothing()
    {
        QFETCH(QByteArray, settings);
        startApp(settings);
        QVERIFY(m_app->getImageCacheTestURL().trimmed().isEmpty());
        // Starting and signing in have already sent requests; the check for an empty log below is
        // about the screen alone.
        m_device->device().server().clearLog();
        const QString stored = QDir(DatabaseHelper::storageDirectory()).filePath(ImageCacheView::TEST_FILE_NAME);
        // Put in place before the screen opens, since opening it is what deletes the file.
        storeOldPicture(stored);
        openScreen();
        QCOMPARE(screen()->myFile(), stored);
        QVERIFY(!QFile::exists(stored));
        QVERIFY(!screen()->isDownloading());
        // Gives a request that was merely queued the chance to leave before the log is checked.
        QCoreApplication::processEvents();
        QVERIFY(m_device->device().server().requests().isEmpty());
        QVERIFY(screen()->cachedImage()->source().isNone());
    }

    // Downloaded, stored as the file, shown from it; the title and the back button are there.
    void aVisitDownloadsStoresAndShowsThePicture()
    {
        startApp(R"(<clientConfig imageCacheTestURL="@LOGO@"/>)");
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        openScreen();
        // The spy is attached after the screen has opened, so it relies on the signal coming
        // later, from the event loop. The wait ends at the signal or fails after 5 seconds.
        QSignalSpy stored(screen(), &ImageCacheView::pictureStored);
        QVERIFY(stored.wait(5000));
        QCOMPARE(logoRequests().size(), 1);
        QFile file(screen()->myFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must hold the server's bytes unchanged; a picture decoded and saved again could
        // differ.
        QCOMPARE(file.readAll(), logoBytes());
        QCOMPARE(screen()->title(), QStringLiteral("Image Cache Viewer"));

        QCoreApplication::processEvents();
        const QImage shot = m_app->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shot.save(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("image-cache-480x800.png"))));
        OvImage *image = screen()->cachedImage();
        QCOMPARE(image->size(), QSize(64, 64)); // a small logo at its own size
        // For a 64 by 64 image center() is (31, 31), well inside the disc, so the colour there is
        // LOGO but for small drawing differences.
        const QPoint centre = image->mapTo(m_app.get(), image->rect().center());
        QVERIFY2(near(shot.pixelColor(centre), LOGO, 12), qPrintable(shot.pixelColor(centre).name()));
        QToolButton *back = screen()->findChild<QToolButton *>(QStringLiteral("back"));
        QVERIFY(back && back->isVisible());
    }

    // Every visit downloads again: the file of the visit before is gone before the download.
    void twoVisitsDownloadTwice()
    {
        startApp(R"(<clientConfig imageCacheTestURL="@LOGO@"/>)");
        openScreen();
        QTRY_VERIFY(!screen()->isDownloading());
        // Kept in a local, as the screen is left below and screen() is then null until the next
        // visit.
        const QString stored = screen()->myFile();
        QVERIFY(QFile::exists(stored));
        // Back to the home screen first, because openScreen() starts from there.
        m_app->facade()->sendNotification(ApplicationFacade::POP_VIEW);
        openScreen();
        // Both checks run before the event loop turns again, so the second answer cannot have been
        // handled yet: the old file is gone and the new download has begun.
        QVERIFY(!QFile::exists(stored));
        QVERIFY(screen()->isDownloading());
        QTRY_VERIFY(QFile::exists(stored));
        QCOMPARE(logoRequests().size(), 2);
    }

    // Nothing reports a failed download: no file, an empty image, no dialog.
    void aFailedDownloadLeavesTheImageEmpty()
    {
        startApp(R"(<clientConfig imageCacheTestURL="@LOGO@"/>)");
        // Set after startApp() and before the screen opens, in time for its only request.
        m_logoStatus = 404;
        openScreen();
        QTRY_VERIFY(!screen()->isDownloading());
        // One request shows that the download was tried, and that it was not repeated after the
        // failure.
        QCOMPARE(logoRequests().size(), 1);
        QVERIFY(!QFile::exists(screen()->myFile()));
        QVERIFY(screen()->cachedImage()->source().isNone());
        QVERIFY(m_app->popUpManager()->popUps().isEmpty());
    }

    // No mediator hears this screen: the cover asks the application itself for the music
    // player, with the collection that plays in the background.
    void theNowPlayingCoverLeadsBackToTheMusicPlayer()
    {
        // No settings file, so the screen downloads nothing and its pushes are all this test has
        // to deal with.
        startApp({});
        const QByteArray xml =
            R"(<file href="/f" type="folder" count="1"><file href="/f/a" type="audio" mtime="4"/></file>)";
        // A folder with one audio file. Its child is the player's source and the folder itself the
        // collection's content, so the two belong together.
        const AssetVO::Ptr folder = ToolBox::buildAssetVO(XmlElement::parse(xml), 0, false);
        auto player = std::make_shared<FakeMediaPlayer>();
        player->setMediaSource(std::dynamic_pointer_cast<MultimediaAssetVO>(folder->getChildAt(0)));
        auto collection = std::make_shared<MediaCollectionVO>(folder);
        collection->setAudioPlayer(player);
        // Set before the screen opens, which then shows the now-playing cover.
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);
        auto pushes =
            std::make_shared<RecordingMediator>(QStringLiteral("pushes"), QStringList{ApplicationFacade::PUSH_VIEW});
        // Registered before openScreen(), which is why the screen's own push is the first of the
        // two entries.
        m_app->facade()->registerMediator(pushes);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        openScreen();
        QVERIFY(screen()->isNowPlayingShown());

        QTest::mouseClick(screen()->nowPlayingCover(), Qt::LeftButton);
        QCOMPARE(pushes->entries.size(), 2); // the screen itself, then the music player
        const QVariantList body = pushes->entries.last().body.toList();
        QCOMPARE(body.value(0).toString(), QStringLiteral("MusicView"));
        // Compares the shared pointers, so the music player must be given this very collection and
        // not an equal one.
        QCOMPARE(body.value(1).value<std::shared_ptr<MediaCollectionVO>>(), collection);
        m_app->facade()->removeMediator(pushes->getMediatorName());
        // The shell is shared by all tests, so the collection is taken out again before the next
        // one starts.
        ModuleShell::getInstance()->setPlayingAudioCollection(nullptr);
    }

    void backReturnsToThePreviousScreen()
    {
        startApp({});
        openScreen();
        // The home screen and this one; going back must remove the upper one rather than push a
        // second home screen, hence the length of 1 below.
        QCOMPARE(m_app->navigator()->length(), 2);
        // click() runs the handler at once and needs no visible window, so the result can be
        // checked on the next line.
        screen()->findChild<QToolButton *>(QStringLiteral("back"))->click();
        QVERIFY(qobject_cast<HomeView *>(m_app->navigator()->activeView()));
        QCOMPARE(m_app->navigator()->length(), 1);
    }
};

QTEST_MAIN(TestImageCacheView)
#include "tst_ImageCacheView.moc"

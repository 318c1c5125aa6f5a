/*
 * Checks how the video screen decides between playing at once and asking first, and what it does
 * to music, idle mode and stream along the way. Opening the screen requests the video's details;
 * the answer updates the record, whose size and bitrate are then weighed against the window on
 * Linux. A fitting video goes straight to the scripted player, and for another one a dialog leaves
 * the choice to the user. Failed requests lead to playback too, while answers for other videos,
 * repeated answers and answers after leaving change nothing. The tests prepare the server's reply
 * before opening the screen, because opening sends the request.
 */
#include "viewers/VideoNotOptimizedDialog.h"
#include "viewers/VideoViewMediator.h"

#include "ui/skins/Spinner.h"

#include "ui/popups/PopUpManager.h"
#include "viewers/VideoScreenFixture.h"

#include "support/PhoneScreen.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QToolButton>

namespace {
// A null string leaves its attribute out, while an empty one writes an empty attribute. The data
// rows use both, so the difference between QString() and "" matters.
std::shared_ptr<VideoVO> videoWith(const QString &width, const QString &height, const QString &bitrate)
{
    XmlElement::Ptr e = XmlElement::create(u"file");
    e->setAttribute(u"type", QStringLiteral("video"));
    e->setAttribute(u"href", QStringLiteral("/api/2.0/rest/files/v"));
    if (!width.isNull())
        e->setAttribute(u"width", width);
    if (!height.isNull())
        e->setAttribute(u"height", height);
    if (!bitrate.isNull())
        e->setAttribute(u"bitrate", bitrate);
    return VideoVO::create(e);
}

using IdleMode = IKeepAwake::IdleMode;
} // namespace

// Tests call start() first, since the fixture is null until then and the helpers dereference it.
class TestVideoViewMediator : public QObject
{
    Q_OBJECT

    std::unique_ptr<VideoScreenFixture> f;

    bool start(bool signedIn = true, const QString &system = QStringLiteral("Linux 6.1.0-18-amd64"))
    {
        f = std::make_unique<VideoScreenFixture>();
        return f->start(signedIn, true, system);
    }
    // Null when no video screen is present or its mediator is of another type.
    VideoViewMediator *mediator() const
    {
        VideoView *view = f->videoView();
        return view ? dynamic_cast<VideoViewMediator *>(view->viewMediatorInstance().get()) : nullptr;
    }
    QList<QWidget *> popUps() const { return f->app->popUpManager()->popUps(); }
    // Looks through the pop-ups that are open now, so null means the dialog has been closed or
    // never came, even if the object still awaits deletion.
    VideoNotOptimizedDialog *shownDialog() const
    {
        for (QWidget *popUp : popUps()) {
            if (auto *dialog = qobject_cast<VideoNotOptimizedDialog *>(popUp))
                return dialog;
        }
        return nullptr;
    }
    // Opens the video and waits for the details answer to be taken.
    VideoView *openAndAnswer(const std::shared_ptr<VideoVO> &video)
    {
        // A fault counts as an answer here as well. A request that ends without any answer would
        // run into the 5 s limit and give null, so such tests call f->open() themselves.
        VideoView *view = f->open(video);
        if (!view || !QTest::qWaitFor([this] { return f->detailsAnswers() > 0; }, 5000))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void cleanup()
    {
        f.reset();
        // Lets events still queued from the closed screen run before the next test builds its
        // fixture.
        QCoreApplication::processEvents();
    }

    void theNameIsSpelledAsTheRegistryHasIt() { QCOMPARE(VideoViewMediator::NAME, QStringLiteral("videoViewMedator")); }

    void fitOnA480By800Linux_data()
    {
        // The window is 480 x 800 throughout. A video has to pass on both counts, size and
        // bitrate, and missing or zero values do not stop it.
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<bool>("plays");
        QTest::newRow("no size, no bitrate") << QString() << QString() << QString() << true;
        QTest::newRow("0 / 0 / empty") << "0" << "0" << "" << true;
        // The highest bitrate that passes is 1500. Fractions are cut off before the comparison, so
        // 1500.9 becomes 1500 and passes, while 1600.7 becomes 1600 and fails.
        QTest::newRow("bitrate 1500") << "320" << "240" << "1500" << true;
        QTest::newRow("bitrate 1501") << "320" << "240" << "1501" << false;
        // A bitrate that is no number does not hold the video back.
        QTest::newRow("bitrate abc") << "320" << "240" << "abc" << true;
        QTest::newRow("bitrate 1600.7") << "320" << "240" << "1600.7" << false;
        QTest::newRow("bitrate 1500.9 cut to 1500") << "320" << "240" << "1500.9" << true;
        QTest::newRow("480 x 800, the window's size") << "480" << "800" << "800" << true;
        // Wider than the window's 480 but accepted, because the video may be turned: 720 fits into
        // 800 and 400 into 480.
        QTest::newRow("720 x 400") << "720" << "400" << "800" << true;
        QTest::newRow("800 x 480, turned") << "800" << "480" << "800" << true;
        // Fails either way round, as 960 exceeds even the longer side of 800.
        QTest::newRow("960 x 540") << "960" << "540" << "800" << false;
        // One pixel too many on both sides; turned, 801 still exceeds 800.
        QTest::newRow("481 x 801") << "481" << "801" << "800" << false;
        // With an unreadable width the height decides: 400 passes, but 600 fails although it is
        // below 800.
        QTest::newRow("NaN width, height 400") << "wide" << "400" << "800" << true;
        QTest::newRow("NaN width, height 600") << "wide" << "600" << "800" << false;
    }
    void fitOnA480By800Linux()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, bitrate);
        QFETCH(bool, plays);
        const auto video = videoWith(width, height, bitrate);
        // The bare name and the name followed by a release must give the same result, since the
        // system's string normally carries its version.
        QCOMPARE(VideoViewMediator::isVideoOptimizedForDevice(*video, QStringLiteral("Linux"), 480, 800), plays);
        QCOMPARE(VideoViewMediator::isVideoOptimizedForDevice(*video, QStringLiteral("Linux 6.1.0-18-amd64"), 480, 800),
                 plays);
    }

    void elsewhereEveryVideoPlays_data()
    {
        QTest::addColumn<QString>("system");
        QTest::newRow("Darwin") << "Darwin 23.1.0";
        QTest::newRow("Windows") << "Windows 10.0";
        // The match is case-sensitive, so this spelling counts as another system.
        QTest::newRow("lower-case linux") << "linux 6.1";
        QTest::newRow("empty") << "";
    }
    void elsewhereEveryVideoPlays()
    {
        QFETCH(QString, system);
        // On Linux the first video would fail by its size, the second by its bitrate and the third
        // by both, so each shows that the limits are not applied elsewhere.
        for (const auto &video : {videoWith("960", "540", "800"), videoWith("320", "240", "5000"),
                                  videoWith("4000", "3000", "99999")})
            QVERIFY(VideoViewMediator::isVideoOptimizedForDevice(*video, system, 480, 800));
    }

    // Through the screen: the device's answer, the system's name and the window's size.
    void theDetailsAnswerDecides_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<bool>("plays");
        // The bitrate of 1200 is within the limit, so in the rows that carry it the size and the
        // system settle the outcome.
        QTest::newRow("fits") << "Linux 6.1" << "720" << "400" << "1200" << true;
        QTest::newRow("too wide") << "Linux 6.1" << "960" << "540" << "1200" << false;
        QTest::newRow("too fast") << "Linux 6.1" << "320" << "240" << "1501" << false;
        QTest::newRow("too wide, not Linux") << "Darwin 23.1.0" << "960" << "540" << "1200" << true;
    }
    void theDetailsAnswerDecides()
    {
        QFETCH(QString, system);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, bitrate);
        QFETCH(bool, plays);
        QVERIFY(start(true, system));
        const auto video = f->video();
        f->answerDetails(video, {{"width", width}, {"height", height}, {"bitrate", bitrate}});
        VideoView *view = openAndAnswer(video);
        QVERIFY(view);
        QCOMPARE(f->app->size(), QSize(480, 800));
        // The prompt goes once the answer is in, whether the video plays or the dialog opens.
        QVERIFY(!view->isLoadingPromptShown());
        // The live record took the answer's values.
        QCOMPARE(video->bitrate(), bitrate);
        if (plays) {
            QVERIFY(!shownDialog());
            // Comparing the whole list also proves that the stream was set exactly once.
            QCOMPARE(f->player->sources, QList<QUrl>{QUrl(f->streamAddress(video))});
        } else {
            VideoNotOptimizedDialog *dialog = shownDialog();
            QVERIFY(dialog);
            QCOMPARE(dialog->width(), 350);
            QVERIFY(!f->app->popUpManager()->isModal(dialog));
            QCOMPARE(mediator()->notOptimizedDialog(), dialog);
            // While the dialog is open the player has no source; nothing is loaded before the user
            // agrees.
            QVERIFY(f->player->sources.isEmpty());
        }
    }

    void continuePlaysAndCancelGoesBack_data()
    {
        QTest::addColumn<bool>("cont");
        QTest::newRow("continue") << true;
        QTest::newRow("cancel") << false;
    }
    void continuePlaysAndCancelGoesBack()
    {
        QFETCH(bool, cont);
        QVERIFY(start());
        const auto video = f->video();
        // 1920 x 1080 does not fit 480 x 800 either way round, so the dialog is certain to come.
        f->answerDetails(video, {{"width", "1920"}, {"height", "1080"}});
        QVERIFY(openAndAnswer(video));
        // A QPointer turns null when the dialog is deleted, which the test waits for below.
        QPointer<VideoNotOptimizedDialog> dialog = shownDialog();
        QVERIFY(dialog);
        QTest::mouseClick(cont ? dialog->continueButton() : dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!shownDialog());
        // The dialog leaves the pop-up list at once, but its deletion may need a turn of the event
        // loop.
        QTRY_VERIFY(!dialog);
        if (cont) {
            QVERIFY(f->videoView());
            QCOMPARE(f->player->sources.size(), 1);
            QCOMPARE(f->recorder->count(ApplicationFacade::POP_VIEW), 0);
        } else {
            // Cancel leaves the screen through one POP_VIEW notification, after which the view
            // underneath is the sole one left.
            QCOMPARE(f->recorder->count(ApplicationFacade::POP_VIEW), 1);
            QVERIFY(!f->videoView());
            QCOMPARE(f->nav()->length(), 1);
        }
    }

    void leavingWithTheDialogOpenClosesIt()
    {
        QVERIFY(start());
        const auto video = f->video();
        // 9000 is far above the limit of 1500, so the bitrate alone brings up the dialog.
        f->answerDetails(video, {{"bitrate", "9000"}});
        QVERIFY(openAndAnswer(video));
        QPointer<VideoNotOptimizedDialog> dialog = shownDialog();
        QVERIFY(dialog);
        // Centred over the screen, which goes on showing around it.
        const QImage shot = f->app->grab().toImage();
        QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("video-not-optimized-480x800.png"))));
        QCOMPARE(dialog->geometry().center(), f->app->rect().center());
        // A point 6 pixels above the dialog's bottom edge, in its middle column, must be white:
        // the dialog's own background covers the video screen there.
        QCOMPARE(shot.pixel(dialog->geometry().center().x(), dialog->geometry().bottom() - 6), qRgb(255, 255, 255));
        f->nav()->popView();
        QVERIFY(!f->videoView());
        QVERIFY(!shownDialog());
        QTRY_VERIFY(!dialog);
        QVERIFY(popUps().isEmpty());
    }

    void onlyTheAnswerForThisVideoIsTakenAndOnlyOnce()
    {
        QVERIFY(start());
        const auto video = f->video();
        const auto other = f->video(QStringLiteral("Bubbles.avi"));
        // This screen's request stays unanswered for now.
        FakeFault hang;
        // The request reaches the server but gets no reply, so the notifications sent by hand
        // below are the only answers the screen sees.
        hang.hang = true;
        // The path is matched as a regular expression; escaping keeps characters such as dots
        // literal.
        f->server->device().server().script("GET", QRegularExpression::escape(video->href()), hang);
        VideoView *view = f->open(video);
        QVERIFY(view);
        // Makes sure the screen's own request is under way before other answers are sent.
        QVERIFY(f->server->device().server().waitForRequests(1));
        QVERIFY(view->isLoadingPromptShown());

        // Another screen's answers, a narrow one and a failure, go by.
        other->setWidth(4000);
        // QVariant stores the exact type, and a shared_ptr<VideoVO> is a different one from
        // shared_ptr<AssetVO>, so the cast comes before the wrapping.
        f->app->facade()->sendNotification(Constants::GET_ASSET_DETAILS_SUCCESS,
                                           QVariant::fromValue(std::static_pointer_cast<AssetVO>(other)));
        // A fault carries a list with the asset first and the errors second.
        f->app->facade()->sendNotification(
            Constants::GET_ASSET_DETAILS_FAULT,
            QVariantList{QVariant::fromValue(std::static_pointer_cast<AssetVO>(other)), QVariant::fromValue(MarvossErrors{})});
        QVERIFY(view->isLoadingPromptShown());
        QVERIFY(f->player->sources.isEmpty());
        QVERIFY(!shownDialog());

        // The answer for this video, as a record that needs the dialog.
        video->setWidth(4000);
        video->setHeight(3000);
        const QVariant mine = QVariant::fromValue(std::static_pointer_cast<AssetVO>(video));
        f->app->facade()->sendNotification(Constants::GET_ASSET_DETAILS_SUCCESS, mine);
        QPointer<VideoNotOptimizedDialog> dialog = shownDialog();
        QVERIFY(dialog);
        // A second answer for it opens no second dialog and plays nothing.
        f->app->facade()->sendNotification(Constants::GET_ASSET_DETAILS_SUCCESS, mine);
        // A fault for this video would normally start playback. It must not do so here, because
        // the first answer has been taken and the dialog is waiting for the user.
        f->app->facade()->sendNotification(Constants::GET_ASSET_DETAILS_FAULT,
                                           QVariantList{mine, QVariant::fromValue(MarvossErrors{})});
        // Counted over all pop-ups, since shownDialog() stops at the first match and would not
        // notice a second dialog.
        int dialogs = 0;
        for (QWidget *popUp : popUps())
            dialogs += qobject_cast<VideoNotOptimizedDialog *>(popUp) ? 1 : 0;
        QCOMPARE(dialogs, 1);
        QVERIFY(f->player->sources.isEmpty());
        f->nav()->popView();
        QTRY_VERIFY(!dialog);
    }

    void aFailedDetailsRequestPlaysAnyway()
    {
        QVERIFY(start());
        const auto video = f->video();
        FakeFault fault;
        // This error is passed on as a details fault, unlike the codes in the next test.
        fault.errors = {{18, QStringLiteral("Could not retrieve resource")}};
        f->server->device().server().script("GET", QRegularExpression::escape(video->href()), fault);
        VideoView *view = openAndAnswer(video);
        QVERIFY(view);
        QCOMPARE(f->recorder->count(Constants::GET_ASSET_DETAILS_FAULT), 1);
        QVERIFY(!view->isLoadingPromptShown());
        QVERIFY(!view->progressAnimation()->isPlaying());
        // Without details there is nothing to weigh, so the video plays with no dialog.
        QCOMPARE(f->player->sources, QList<QUrl>{QUrl(f->streamAddress(video))});
    }

    void aRequestEndedWithoutAnAnswerPlaysAsOnAFault_data()
    {
        QTest::addColumn<int>("code");
        // For these codes neither a success nor a fault of the details request is announced, so
        // the screen has to notice the end of the request in some other way.
        QTest::newRow("session time-out") << 401;
        QTest::newRow("forbidden") << 403;
        QTest::newRow("release mismatch") << 15;
    }
    void aRequestEndedWithoutAnAnswerPlaysAsOnAFault()
    {
        QFETCH(int, code);
        QVERIFY(start());
        const auto video = f->video();
        FakeFault fault;
        fault.errors = {{code, QStringLiteral("refused")}};
        f->server->device().server().script("GET", QRegularExpression::escape(video->href()), fault);
        VideoView *view = f->open(video);
        QVERIFY(view);
        // There is no answer to wait for, so the test waits for the effect, a source set on the
        // player.
        QTRY_VERIFY_WITH_TIMEOUT(!f->player->sources.isEmpty(), 5000);
        QCOMPARE(f->detailsAnswers(), 0);
        QVERIFY(!view->isLoadingPromptShown());
        QVERIFY(!view->progressAnimation()->isPlaying());
        // One source shows that the end of the request starts playback once and not again.
        QCOMPARE(f->player->sources.size(), 1);
    }

    void leavingBeforeTheAnswerTakesNothingFromIt()
    {
        QVERIFY(start());
        const auto video = f->video();
        FakeFault slow;
        // The delay leaves time to close the screen before the reply arrives.
        slow.delayMs = 150;
        f->server->device().server().script("GET", QRegularExpression::escape(video->href()), slow);
        // A bitrate that would open the dialog if the closed screen still reacted to the answer.
        f->answerDetails(video, {{"bitrate", "9000"}});
        QPointer<ScriptedVideoPlayer> player;
        QVERIFY(f->open(video));
        // Taken before popView(), because the player may be deleted together with the screen.
        player = f->player;
        f->nav()->popView();
        // The answer does arrive, after the screen has gone; without this wait the checks below
        // would pass too early.
        QVERIFY(QTest::qWaitFor([this] { return f->detailsAnswers() > 0; }, 5000));
        QVERIFY(!shownDialog());
        QVERIFY(popUps().isEmpty());
        QVERIFY(!player || player->sources.isEmpty());
    }

    void backgroundMusicIsPausedAndNotAdvancedAfterwards()
    {
        QVERIFY(start());
        const FakeAsset *song = f->assetNamed(QStringLiteral("Morning Tone.mp3"));
        QVERIFY(song);
        auto music = std::make_shared<FakeMediaPlayer>();
        music->setMediaSource(std::dynamic_pointer_cast<MultimediaAssetVO>(
            ToolBox::buildAssetVO(f->server->device().library().element(*song))));
        // The music has to be playing when the video screen opens, otherwise there would be
        // nothing to pause.
        music->playback(0);
        auto collection = std::make_shared<MediaCollectionVO>(MediaCollectionVO::DataProvider{});
        collection->setAudioPlayer(music);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);
        // Drops the calls made by the setup, so that the list holds just what the video screen
        // causes.
        music->calls.clear();
        // Cleared for the same reason: the loop at the end examines the requests made from here
        // on.
        f->server->device().server().clearLog();

        const auto video = f->video();
        VideoView *view = openAndAnswer(video);
        QVERIFY(view);
        QCOMPARE(music->calls, QStringList{QStringLiteral("pause")});
        // The video plays to its end and the screen is left: the music stays where it was.
        f->player->finish();
        f->nav()->popView();
        QCoreApplication::processEvents();
        QCOMPARE(music->calls, QStringList{QStringLiteral("pause")});
        // The collection stays registered although its music is paused, and the now-playing button
        // checked at the end relies on that.
        QCOMPARE(ModuleShell::getInstance()->playingAudioCollection(), collection);
        // No stream was fetched: the music neither started again nor moved on (its cover, on
        // the screens' now-playing button, may load meanwhile).
        for (const FakeHttpRequest &request : f->server->device().server().requests())
            QVERIFY2(!request.path.endsWith("/src"), request.path.constData());
        // The other screens still offer the way back to it.
        QVERIFY(f->nav()->activeView()->isNowPlayingShown());
    }

    void theDeviceStaysAwakeWhilePlaying()
    {
        QVERIFY(start());
        VideoView *view = openAndAnswer(f->video());
        QVERIFY(view);
        // A single entry: the mode is set once when playback starts, not repeatedly.
        QCOMPARE(f->keepAwake->modes, QList<IdleMode>{IdleMode::KeepAwake});
        QTest::mouseClick(view->playBtn(), Qt::LeftButton); // pause
        QCOMPARE(f->keepAwake->idleMode(), IdleMode::Normal);
        QTest::mouseClick(view->playBtn(), Qt::LeftButton); // play
        QCOMPARE(f->keepAwake->idleMode(), IdleMode::KeepAwake);
        f->player->finish();
        QCOMPARE(f->keepAwake->idleMode(), IdleMode::Normal);
        QTest::mouseClick(view->playBtn(), Qt::LeftButton); // plays again
        QCOMPARE(f->keepAwake->idleMode(), IdleMode::KeepAwake);
        // Left while playing, so the screen itself has to return the device to normal.
        f->nav()->popView();
        // The full history alternates strictly, which rules out both repeated requests and a
        // missing release.
        QCOMPARE(f->keepAwake->modes, (QList<IdleMode>{IdleMode::KeepAwake, IdleMode::Normal, IdleMode::KeepAwake,
                                                       IdleMode::Normal, IdleMode::KeepAwake, IdleMode::Normal}));
    }

    void leavingStopsAndReleasesTheStream()
    {
        QVERIFY(start());
        VideoView *view = openAndAnswer(f->video());
        QVERIFY(view);
        QPointer<ScriptedVideoPlayer> player = f->player;
        // Forgets the calls from opening and playing, so that the comparison sees just those made
        // on leaving.
        player->calls.clear();
        f->nav()->popView();
        // Stop has to come before clear. If the player was already deleted with its screen, there
        // is no list left to compare.
        QVERIFY(!player || player->calls == (QStringList{QStringLiteral("stop"), QStringLiteral("clear")}));
    }

    void signedOutNoDetailsAreAskedFor()
    {
        QVERIFY(start(false));
        // Signed out, the home screen already sent the user to the login screen.
        f->recorder->entries.clear();
        // Requests from the start are dropped, so one for this video could only come from the push
        // below.
        f->server->device().server().clearLog();
        const auto video = f->video();
        f->nav()->pushView(&VideoView::staticMetaObject, QVariant::fromValue(video));
        // Opening the screen asks once for the login to be validated, and no details request
        // follows.
        QCOMPARE(f->recorder->count(Constants::VALIDATE_LOGIN), 1);
        QCoreApplication::processEvents();
        QVERIFY(f->server->device().server().requestsTo(QRegularExpression::escape(video->href())).isEmpty());
        // Nothing plays, so the idle mode is never touched, not even to set it back to normal.
        QVERIFY(f->keepAwake->modes.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    // The window's size is one side of the fit decision, so another screen size would change the
    // expected results.
    usePhoneScreen(480, 800);
    QApplication app(argc, argv);
    TestVideoViewMediator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VideoViewMediator.moc"

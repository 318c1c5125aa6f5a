/*
 * Checks ModuleShell by itself: the notifications it sends, its pop-up and progress marks, the
 * start parameters and URLs built from them, and the values it takes from the style sheet. init()
 * sets up a facade core with a recorder and the shell; cleanup() clears the shell, the core and
 * the styles, which are shared by the whole process. Results are compared straight after the
 * calls, as everything here runs synchronously. Tests that depend on styles drop the shell before
 * they load a sheet, so that the next getInstance() makes one that sees it.
 */
#include "common/Constants.h"
#include "model/ClientConfigVO.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/StyleManager.h"
#include "remote/ToolBox.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"

#include "shell/ShellTestDoubles.h"

#include <QtTest>

#include <cmath>

class TestModuleShell : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<RecordingMediator> m_recorder;
    FakePopUpManager m_popUps;

    // Sets the fake layer on every call, so a shell made anew after resetInstance() has it as
    // well.
    std::shared_ptr<ModuleShell> shell()
    {
        auto s = ModuleShell::getInstance();
        s->setPopUpManager(&m_popUps);
        return s;
    }

private Q_SLOTS:
    void init()
    {
        m_popUps = FakePopUpManager();
        auto *facade = ApplicationFacade::getInstance(QStringLiteral("orvelle"));
        m_recorder = std::make_shared<RecordingMediator>(
            QStringLiteral("recorder"),
            QStringList{Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR, Constants::SHOW_PROGRESS_DIALOG,
                        Constants::HIDE_PROGRESS_DIALOG, Constants::SERVER_MISMATCH,
                        Constants::DISPLAY_DISK_SPACE_ALERT});
        facade->registerMediator(m_recorder);
        facade->registerProxy(ModuleShell::getInstance());
    }

    void cleanup()
    {
        ModuleShell::resetInstance();
        Facade::removeCore(QStringLiteral("orvelle"));
        StyleManager::instance().clear();
    }

    // Every sign-in and sign-out gives a value never seen before in the run, also after the
    // shell is made anew and when a new user record stands where a freed one stood.
    void signInGenerationsNeverRepeat()
    {
        // Collects the values met so far, so that a new one is checked against all of them and not
        // just against the last.
        QList<quint64> seen{shell()->signInGeneration()};
        // Makes a new record with the same data each time, so equal content cannot be mistaken for
        // the same sign-in.
        const auto user = [] {
            return std::make_shared<UserVO>(XmlElement::parse("<user username=\"ann\" href=\"/u/ann\"/>"));
        };
        std::shared_ptr<UserVO> ann = user();
        shell()->setUser(ann);
        QVERIFY(!seen.contains(shell()->signInGeneration()));
        seen << shell()->signInGeneration();
        shell()->setUser(ann); // the same user again is no new sign-in
        QCOMPARE(shell()->signInGeneration(), seen.last());
        shell()->setUser(nullptr);
        QVERIFY(!seen.contains(shell()->signInGeneration()));
        seen << shell()->signInGeneration();
        // Frees the first record, so the next one may be given the same address. A value derived
        // from the pointer could then repeat.
        ann.reset();
        ModuleShell::resetInstance();
        // Making the shell anew is neither a sign-in nor a sign-out. The value carries over, so it
        // cannot live in the instance alone.
        QCOMPARE(shell()->signInGeneration(), seen.last());
        shell()->setUser(user());
        QVERIFY(!seen.contains(shell()->signInGeneration()));
    }

    void reportsErrorsUnderTheirSeverity()
    {
        const MarvossErrors errors{MarvossError(QStringLiteral("a"), 403), MarvossError({}, 401)};
        shell()->reportSystemErrors(errors);
        // The second argument picks the notification name; the error list and its order stay the
        // same for both.
        shell()->reportSystemErrors(errors, true);
        QCOMPARE(m_recorder->names(), (QStringList{Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR}));
        for (const auto &entry : m_recorder->entries) {
            const auto sent = entry.body.value<MarvossErrors>();
            QCOMPARE(sent.size(), 2);
            QCOMPARE(sent[0].errorID(), 403);
            QCOMPARE(sent[1].errorID(), 401);
        }
    }

    void progressDialogRequestsCarryThePromptFirstAndOneHideEndsThem()
    {
        shell()->showProgressDialog(QStringLiteral("first"), true);
        shell()->showProgressDialog(QStringLiteral("second"), false, QStringLiteral("t"));
        QVERIFY(shell()->isShowingProgress());
        // Two shows and one hide: the shell keeps a single mark and does not count the shows,
        // though it passes both on.
        shell()->hideProgressDialog();
        QVERIFY(!shell()->isShowingProgress());
        QCOMPARE(m_recorder->names(), (QStringList{Constants::SHOW_PROGRESS_DIALOG, Constants::SHOW_PROGRESS_DIALOG,
                                                   Constants::HIDE_PROGRESS_DIALOG}));
        const QVariantList body = m_recorder->entries[1].body.toList();
        // The body is positional, with the prompt at 0, the flag at 1 and the third argument at 2.
        // Adding or moving an element breaks whoever reads it by index.
        QCOMPARE(body.size(), 7);
        QCOMPARE(body[0].toString(), QStringLiteral("second"));
        QCOMPARE(body[1].toBool(), false);
        QCOMPARE(body[2].toString(), QStringLiteral("t"));
    }

    void progressMarkIsSetOnlyAfterTheShowWasHandled()
    {
        // The application mediator handles the show synchronously; the mark follows it.
        struct Probe : RecordingMediator
        {
            using RecordingMediator::RecordingMediator;
            // Starts as true, so the check below passes only if the handler really ran and saw the
            // mark unset.
            bool markDuringShow = true;
            void handleNotification(const Notification &n) override
            {
                markDuringShow = ModuleShell::getInstance()->isShowingProgress();
            }
        };
        auto probe = std::make_shared<Probe>(QStringLiteral("probe"), QStringList{Constants::SHOW_PROGRESS_DIALOG});
        Facade::existingInstance(QStringLiteral("orvelle"))->registerMediator(probe);
        shell()->showProgressDialog(QStringLiteral("p"), true);
        QVERIFY(!probe->markDuringShow);
        QVERIFY(shell()->isShowingProgress());
    }

    void aPopUpShownAgainComesBackOnTopOnce()
    {
        QObject popUp;
        QObject parent;
        shell()->showPopUp(&popUp, &parent, true);
        shell()->showPopUp(&popUp, &parent, true);
        QCOMPARE(m_popUps.shown.size(), 1);
        // Each showing begins with a remove. That puts a pop-up already on the layer back on top
        // instead of listing it twice.
        QCOMPARE(m_popUps.calls, (QStringList{"remove", "add", "center", "glow", "remove", "add", "center", "glow"}));
        QCOMPARE(m_popUps.lastParent, &parent);
        QVERIFY(shell()->isShowingModalPopUp());
        shell()->hidePopUp(&popUp);
        QVERIFY(m_popUps.shown.isEmpty());
        QVERIFY(!shell()->isShowingModalPopUp());
    }

    void onlyTheLastModalPopUpIsRemembered()
    {
        QObject earlier, later, parent;
        shell()->showPopUp(&earlier, &parent, true);
        shell()->showPopUp(&later, &parent, true);
        // The shell remembers one modal pop-up and keeps no stack. Hiding `later` clears the mark
        // although `earlier` is still on the layer.
        shell()->hidePopUp(&later);
        QVERIFY(!shell()->isShowingModalPopUp());
        QCOMPARE(m_popUps.shown.size(), 1);

        shell()->showPopUp(&later, &parent, true);
        // `earlier` is not the remembered pop-up, so hiding it leaves the mark for `later` alone.
        shell()->hidePopUp(&earlier);
        QVERIFY(shell()->isShowingModalPopUp());
    }

    void aModalPopUpDestroyedWhileShownIsForgotten()
    {
        QObject parent;
        auto *popUp = new QObject;
        shell()->showPopUp(popUp, &parent, true);
        // Deleted without hidePopUp(), so the shell has to notice the destruction itself and must
        // not keep a bare pointer.
        delete popUp;
        QVERIFY(!shell()->isShowingModalPopUp());
    }

    void notCentredWhenNotAsked()
    {
        QObject popUp, parent;
        // The last argument turns centring off. The remove, the add and the glow still take place
        // in the same order.
        shell()->showPopUp(&popUp, &parent, false, {}, false);
        QCOMPARE(m_popUps.calls, (QStringList{"remove", "add", "glow"}));
        QVERIFY(!shell()->isShowingModalPopUp());
    }

    void glowIsReadFromTheWindowGlowStyle_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<uint>("color");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<int>("blurX");
        QTest::addColumn<int>("strength");
        // Fractions are cut off, not rounded: 8.9 becomes 8.
        QTest::newRow("full") << ".WindowGlowFilter { color: #336699; alfa: 0.5; blurX: 8.9; blurY: 4; strength: 2 }"
                              << 0x336699u << 0.5 << 8 << 2;
        // Cutting toward zero turns -3.7 into -3, where rounding down would give -4. The colour
        // may be written with 0x as well as with #.
        QTest::newRow("negative fraction cut toward zero")
            << ".WindowGlowFilter { color: 0xff0000; alfa: 1; blurX: -3.7; strength: 1 }" << 0xff0000u << 1.0 << -3 << 1;
        // Without the style the colour and the whole numbers are 0, but alpha is NaN, which tells
        // an absent value from a real 0. Unreadable values end up the same way in the next row.
        QTest::newRow("absent") << "" << 0u << qQNaN() << 0 << 0;
        QTest::newRow("garbage") << ".WindowGlowFilter { color: blue; alfa: x; blurX: y }" << 0u << qQNaN() << 0 << 0;
    }

    void glowIsReadFromTheWindowGlowStyle()
    {
        QFETCH(QString, sheet);
        // Drops the shell made in init(), so that no glow read before this sheet can be returned.
        ModuleShell::resetInstance();
        StyleManager::instance().clear();
        StyleManager::instance().parseStyleSheet(sheet);
        const IPopUpManager::Glow glow = ModuleShell::getInstance()->glow();
        QFETCH(uint, color);
        QFETCH(double, alpha);
        QFETCH(int, blurX);
        QFETCH(int, strength);
        QCOMPARE(glow.color, quint32(color));
        if (std::isnan(alpha))
            QVERIFY(std::isnan(glow.alpha));
        else
            QCOMPARE(glow.alpha, alpha);
        QCOMPARE(glow.blurX, blurX);
        QCOMPARE(glow.strength, strength);
    }

    void startParametersAreReplacedWholeAndEarlierCopiesKeepTheirValues()
    {
        QVERIFY(shell()->getInitParameters().isEmpty());
        shell()->setInitParametersFromMap({{QStringLiteral("marvossURI"), QStringLiteral("http://a")},
                                           {QStringLiteral("locale"), QStringLiteral("en_US")}});
        // A copy taken between the two calls; the second call must not change it.
        const QVariantMap kept = shell()->getInitParameters();
        shell()->setInitParametersFromMap({{QStringLiteral("marvossURI"), QStringLiteral("http://b")}});
        QCOMPARE(kept.value(QStringLiteral("marvossURI")).toString(), QStringLiteral("http://a"));
        QCOMPARE(shell()->getInitParameters().value(QStringLiteral("marvossURI")).toString(), QStringLiteral("http://b"));
        // The second map had no locale, so the old one is gone: maps are replaced and not merged.
        QVERIFY(!shell()->getInitParameters().contains(QStringLiteral("locale")));
    }

    void setInitParametersMapsPropertiesToKeys()
    {
        shell()->setInitParameters({{QStringLiteral("sessionID"), QStringLiteral("s1")},
                                    {QStringLiteral("userURI"), QStringLiteral("/u")}});
        const QVariantMap map = shell()->getInitParameters();
        // The property `sessionID` is stored under the key "sessionHref", while `userURI` keeps
        // its name. Code that reads the map has to use the keys.
        QCOMPARE(map.value(QStringLiteral("sessionHref")).toString(), QStringLiteral("s1"));
        QCOMPARE(map.value(QStringLiteral("userURI")).toString(), QStringLiteral("/u"));
        // A property that was not given still gets its key, with an invalid value. So contains()
        // does not tell whether it was set, and two given properties produce a map of 11 keys.
        QVERIFY(map.contains(QStringLiteral("guestEmail")));
        QVERIFY(!map.value(QStringLiteral("guestEmail")).isValid());
        QCOMPARE(map.size(), 11);
    }

    void urlsUseTheDeviceBaseUrlOfTheStartParameters()
    {
        shell()->setInitParametersFromMap({{QStringLiteral("marvossURI"), QStringLiteral("http://device:8080")}});
        QCOMPARE(ToolBox::buildURL(QStringLiteral("/api/x")), QStringLiteral("http://device:8080/api/x"));
        ModuleShell::resetInstance();
        // With a new shell there is no base address, and the path comes back unchanged.
        QCOMPARE(ToolBox::buildURL(QStringLiteral("/api/x")), QStringLiteral("/api/x"));
    }

    void deviceUrlsCarryTheSessionRecordsId()
    {
        shell()->setInitParametersFromMap({{QStringLiteral("marvossURI"), QStringLiteral("http://device")},
                                           {QStringLiteral("sessionHref"), QStringLiteral("stale")}});
        // The session in the start parameters is not used for URLs: without a session record, no
        // id is added.
        QCOMPARE(ToolBox::buildURL(QStringLiteral("/a")), QStringLiteral("http://device/a"));
        QString error;
        auto element = XmlElement::parse("<session href=\"/api/2.0/rest/sessions/s%201\"/>", &error);
        shell()->setMarvossSession(std::make_shared<MarvossSessionVO>(element));
        // The id is the last part of the record's href, taken as it stands and then encoded for
        // the query. Its "%" becomes "%25", so "s%201" is sent as "s%25201". It follows the
        // caller's own parameters.
        QCOMPARE(ToolBox::buildURL(QStringLiteral("/a"), {{QStringLiteral("k"), QStringLiteral("v")}}),
                 QStringLiteral("http://device/a?k=v&VARODADIID=s%25201"));
    }

    void withoutAClientConfigurationModuleLookupsFindNothing()
    {
        // The lookups must cope with this state, because the configuration is null until it has
        // been loaded. They answer with an empty list, null or false.
        QVERIFY(!shell()->clientConfig());
        QVERIFY(shell()->getModules().isEmpty());
        QVERIFY(!shell()->getModuleByURI(QStringLiteral("x")));
        QVERIFY(!shell()->isDruvelSSO());
    }

    void serverNoticesHaveTheirNames()
    {
        shell()->reportServerMismatch();
        shell()->reportDiskSpaceWarnings();
        QCOMPARE(m_recorder->names(), (QStringList{Constants::SERVER_MISMATCH, Constants::DISPLAY_DISK_SPACE_ALERT}));
    }

    void alertIconsComeFromTheirStyle()
    {
        ModuleShell::resetInstance();
        StyleManager::instance().parseStyleSheet(u".SystemAlertIcons { errorIcon: \":/icons/error.png\" }");
        // Called only for its effect: making the shell fills the icon constants, so the sheet has
        // to be parsed before this line.
        ModuleShell::getInstance();
        QCOMPARE(Constants::ERROR_ICON.toString(), QStringLiteral(":/icons/error.png"));
        // The sheet names no info icon, and its constant stays invalid instead of taking a
        // default.
        QVERIFY(!Constants::INFO_ICON.isValid());
    }
};

QTEST_GUILESS_MAIN(TestModuleShell)
#include "tst_ModuleShell.moc"

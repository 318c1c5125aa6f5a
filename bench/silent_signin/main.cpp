// Start-up to "mobileModuleShellInitialized" with a stored account against the fake portal
// and device, set against what it cannot avoid: one key derivation of the account store and
// the five round trips of the sign-in road, each measured on its own in the same run.
#include "app/OrvelleScreens.h"
#include "model/CSAuthTokenVO.h"
#include "model/MarvossSessionVO.h"
#include "platform/Facade.h"
#include "remote/Marvoss.h"
#include "remote/RemoteStubBase.h"
#include "screens/LoginViewMediator.h"
#include "services/AccountDAO.h"
#include "services/DatabaseHelper.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "ui/Orvelle.h"
#include "ui/OvView.h"
#include "ui/ViewNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int RUNS = 15;
constexpr int WAIT_MS = 30000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

void resetClient()
{
    DatabaseHelper::closeDatabase();
    ModuleShell::resetInstance();
    Facade::removeCore(Orvelle::NAME);
    RemoteStubBase::storeReleaseVersion(QString());
    LoginViewMediator::resetSilentSignIn();
}

// Milliseconds from building the application to the end of its post-login chain.
double startUp(const QString &settingsFile)
{
    QElapsedTimer timer;
    timer.start();
    double elapsed = -1;
    {
        Orvelle app;
        app.setSettingsFile(settingsFile);
        app.navigator()->setTransitionDuration(0);
        app.resize(480, 800);
        auto done = std::make_shared<RecordingMediator>(
            QStringLiteral("benchDone"), QStringList{ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED});
        app.facade()->registerMediator(done);
        app.show();
        if (QTest::qWaitFor([&] { return !done->entries.isEmpty(); }, WAIT_MS))
            elapsed = double(timer.nsecsElapsed()) / 1e6;
    }
    resetClient();
    return elapsed;
}

double keyDerivation(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    DatabaseHelper::openDatabase(file);
    AccountDAO::getLastLoginAccount();
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    DatabaseHelper::closeDatabase();
    return elapsed;
}

// Runs one server call and waits for either callback; its time in milliseconds.
template<class Call> double roundTrip(Call call)
{
    bool finished = false;
    QElapsedTimer timer;
    timer.start();
    call([&] { finished = true; });
    if (!QTest::qWaitFor([&] { return finished; }, WAIT_MS))
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The five round trips of the road, one after the other: portal, token login, client
// configuration, server configuration, user.
QList<double> roundTrips(FakeServerFixture &servers)
{
    const auto marvoss = Marvoss::getInstance();
    std::shared_ptr<CSAuthTokenVO> token;
    std::shared_ptr<MarvossSessionVO> session;
    QList<double> times;
    times << roundTrip([&](auto done) {
        marvoss->getCentralServerAuthToken(
            servers.portal().signInUrl(), FakeServerFixture::DEVICE_NAME, FakeServerFixture::USER_NAME,
            FakeServerFixture::PASSWORD,
            [&, done](const QString &, const QString &, const QString &, const std::shared_ptr<CSAuthTokenVO> &t) {
                token = t;
                done();
            },
            [done](const QString &, const QString &, const QString &, const MarvossErrors &) { done(); });
    });
    times << roundTrip([&](auto done) {
        marvoss->tokenLogin(
            token,
            [&, done](const std::shared_ptr<CSAuthTokenVO> &, const std::shared_ptr<MarvossSessionVO> &s) {
                session = s;
                done();
            },
            [done](const std::shared_ptr<CSAuthTokenVO> &, const MarvossErrors &) { done(); });
    });
    if (!token || !session)
        return {};
    const auto shell = ModuleShell::getInstance();
    shell->setInitParametersFromMap({{Marvoss::MARVOSS_URI, token->cpeURL()},
                                     {Marvoss::SESSION_ID, session->id()},
                                     {Marvoss::USER_URI, session->userURI()},
                                     {Marvoss::SERVER_CONFIG_URI, session->serverConfigURI()}});
    shell->setMarvossSession(session);
    times << roundTrip([&](auto done) {
        marvoss->getClientConfig([done](const std::shared_ptr<ClientConfigVO> &) { done(); },
                                 [done](const MarvossErrors &) { done(); });
    });
    times << roundTrip([&](auto done) {
        marvoss->getServerConfig(session->serverConfigURI(), [done](const std::shared_ptr<ServerConfigVO> &) { done(); },
                                 [done](const MarvossErrors &) { done(); });
    });
    times << roundTrip([&](auto done) {
        marvoss->getUser(session->userURI(), [done](const std::shared_ptr<UserVO> &) { done(); },
                         [done](const MarvossErrors &) { done(); });
    });
    resetClient();
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    OrvelleScreens::registerAll();

    QTemporaryDir storage;
    DatabaseHelper::setStorageDirectory(storage.path());
    FakeServerFixture servers;
    if (!servers.start()) {
        std::fprintf(stderr, "fake servers: %s\n", qPrintable(servers.errorString()));
        return 2;
    }
    const QString settings = storage.filePath(QStringLiteral("Orvelle-settings.xml"));
    {
        QFile file(settings);
        file.open(QIODevice::WriteOnly);
        file.write("<clientConfig enableRoaming=\"false\" portalURL=\"" + servers.portal().host().toUtf8()
                   + "\" enableAdMob=\"false\"/>");
    }
    const QString database = DatabaseHelper::databasePath(Orvelle::DB_FILE);
    DatabaseHelper::openDatabase(database);
    AccountDAO::insertAccount(AccountVO(-1, servers.portal().signInUrl(), FakeServerFixture::DEVICE_NAME,
                                        FakeServerFixture::USER_NAME, FakeServerFixture::PASSWORD));
    DatabaseHelper::closeDatabase();

    // Warm-up: first TLS set-up, styles, code paths.
    startUp(settings);
    roundTrips(servers);

    QList<double> startUps, derivations, baselines;
    QList<QList<double>> legs(5);
    for (int i = 0; i < RUNS; ++i) {
        const double s = startUp(settings);
        const double k = keyDerivation(database);
        const QList<double> trips = roundTrips(servers);
        if (s < 0 || trips.size() != 5 || trips.contains(-1)) {
            std::fprintf(stderr, "run %d did not complete\n", i);
            return 2;
        }
        startUps << s;
        derivations << k;
        double sum = k;
        for (int t = 0; t < 5; ++t) {
            legs[t] << trips[t];
            sum += trips[t];
        }
        baselines << sum;
    }

    const double s = median(startUps);
    const double b = median(baselines);
    const double ratio = s / b;
    std::printf("silent sign-in, median of %d runs (ms)\n", RUNS);
    std::printf("  start-up to mobileModuleShellInitialized  %8.2f\n", s);
    std::printf("  key derivation (open + first read)        %8.2f\n", median(derivations));
    const char *names[] = {"portal token", "token login", "client configuration", "server configuration", "user"};
    for (int t = 0; t < 5; ++t)
        std::printf("  round trip: %-28s %8.2f\n", names[t], median(legs[t]));
    std::printf("  sum (baseline)                            %8.2f\n", b);
    std::printf("  ratio %.2f (target <= 1.30): %s\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
    DatabaseHelper::setStorageDirectory(QString());
    return ratio <= 1.3 ? 0 : 1;
}

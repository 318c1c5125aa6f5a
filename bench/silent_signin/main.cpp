// Start-up to "mobileModuleShellInitialized" with a stored account: the client in this process,
// the fake device and portal in a process of their own. Set against what it cannot avoid, each
// part measured in the same run without any of the client's code: the key derivation of the
// account store (SQLCipher's C API) and the five round trips of the sign-in road (curl).
// Target: the client's median at most 1.3 times the median of that sum.
//
// Usage: bench_silent_signin [--short] [runs]   (default 15; offscreen unless QT_QPA_PLATFORM is set)
#include "app/OrvelleScreens.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "remote/RemoteStubBase.h"
#include "screens/LoginViewMediator.h"
#include "services/AccountDAO.h"
#include "services/DatabaseHelper.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/EventWait.h"
#include "support/FakeDeviceProcess.h"
#include "support/SignInBaseline.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvView.h" // LoginViewMediator.h needs it whole

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double TARGET = 1.3;
constexpr int WAIT_MS = 30000;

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
        app.resize(480, 800);
        auto done = std::make_shared<RecordingMediator>(
            QStringLiteral("benchDone"), QStringList{ApplicationFacade::MOBILE_MODULE_SHELL_INITIALIZED});
        app.facade()->registerMediator(done);
        app.show();
        if (EventWait::until([&] { return !done->entries.isEmpty(); }, WAIT_MS))
            elapsed = double(timer.nsecsElapsed()) / 1e6;
    }
    resetClient();
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRun run(argc, argv, BenchRun::Display::Offscreen);
    QApplication application(argc, argv);
    OrvelleScreens::registerAll();
    const int runs = run.number(1, 15, 1);

    FakeDeviceProcess fake;
    QString error;
    if (!fake.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    qputenv(HttpService::CA_FILE_VARIABLE, fake.caFile().toLocal8Bit());

    QTemporaryDir storage;
    DatabaseHelper::setStorageDirectory(storage.path());
    const QString settings = storage.filePath(QStringLiteral("Orvelle-settings.xml"));
    {
        QFile file(settings);
        file.open(QIODevice::WriteOnly);
        file.write("<clientConfig enableRoaming=\"false\" portalURL=\"" + fake.portalHost().toUtf8()
                   + "\" enableAdMob=\"false\"/>");
    }
    const QString database = DatabaseHelper::databasePath(Orvelle::DB_FILE);
    DatabaseHelper::openDatabase(database);
    AccountDAO::insertAccount(AccountVO(-1, fake.signInUrl(), FakeDeviceProcess::DEVICE_NAME,
                                        FakeDeviceProcess::USER_NAME, FakeDeviceProcess::PASSWORD));
    DatabaseHelper::closeDatabase();
    const QByteArray key = DatabaseHelper::buildKey(DatabaseHelper::DEFAULT_PASS_PHRASE);

    // Warm-up: first TLS set-up, styles, code paths.
    if (startUp(settings) < 0 || !SignInBaseline::curlRoundTrips(fake).ok()) {
        std::fprintf(stderr, "warm-up did not complete\n");
        return 2;
    }

    QList<double> startUps, derivations, baselines;
    QList<QList<double>> legs(SignInBaseline::RoundTrips::COUNT);
    for (int i = 0; i < runs; ++i) {
        const double s = startUp(settings);
        const double k = SignInBaseline::keyDerivationMs(database, key);
        const SignInBaseline::RoundTrips trips = SignInBaseline::curlRoundTrips(fake);
        if (s < 0 || k < 0 || !trips.ok()) {
            std::fprintf(stderr, "run %d did not complete %s\n", i, qPrintable(trips.error));
            return 2;
        }
        startUps << s;
        derivations << k;
        for (int t = 0; t < SignInBaseline::RoundTrips::COUNT; ++t)
            legs[t] << trips.ms.at(t);
        baselines << k + trips.sum();
    }

    const double s = BenchStats::median(startUps);
    const double b = BenchStats::median(baselines);
    const double ratio = s / b;
    std::printf("silent sign-in, median of %d runs (ms)\n", runs);
    std::printf("  %-44s %8.2f\n", "start-up to mobileModuleShellInitialized", s);
    std::printf("  %-44s %8.2f\n", "key derivation (SQLCipher C API)", BenchStats::median(derivations));
    for (int t = 0; t < SignInBaseline::RoundTrips::COUNT; ++t)
        std::printf("  round trip with curl: %-22s %8.2f\n", SignInBaseline::RoundTrips::NAMES[t],
                    BenchStats::median(legs[t]));
    std::printf("  %-44s %8.2f\n", "sum (baseline)", b);
    std::printf("  ratio %.2f (target <= %.2f): %s\n", ratio, TARGET, ratio <= TARGET ? "met" : "NOT met");
    DatabaseHelper::setStorageDirectory(QString());
    return run.finish(ratio <= TARGET);
}

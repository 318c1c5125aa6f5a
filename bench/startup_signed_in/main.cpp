// Start-up to the signed-in home screen: from starting the program (a process of its own) to
// its home screen painted after a silent sign-in with a stored account, against the fake
// device and portal in a process of their own. Set against what it cannot avoid, each part
// measured on its own in the same round: a bare Qt program started to an empty window
// painted, the key derivation of the account store, and the five round trips of the sign-in
// road with curl. Target: the program's median at most 1.25 times the median of that sum.
//
// Usage: bench_startup_signed_in [--short] [rounds]   (default 9; offscreen unless QT_QPA_PLATFORM is set)

#include "services/DatabaseHelper.h"
#include "support/BenchClient.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/FakeDeviceProcess.h"
#include "support/SignInBaseline.h"
#include "support/TimedLaunch.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double TARGET = 1.25;

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = run.number(1, 9, 1);
    const QString client = BenchClient::programPath();
    const QString emptyWindow = BenchClient::emptyWindowPath();

    // The fake's process, and the stored account of the silent sign-in where the program looks.
    QString error;
    BenchClient::SignedInHome home;
    if (!home.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const QProcessEnvironment env = home.environment();
    const QString store = home.store();
    const QByteArray key = DatabaseHelper::buildKey(DatabaseHelper::DEFAULT_PASS_PHRASE);

    const QProcessEnvironment bare = TimedLaunch::baseEnvironment();

    const auto startClient = [&] {
        return TimedLaunch::toMark(client, {}, env, "orvelle-mark signed-in-home", &error);
    };
    const auto startEmpty = [&] {
        return TimedLaunch::toMark(emptyWindow, {}, bare, "orvelle-mark empty-window", &error);
    };

    // Warm-up: the file cache, the fake's code paths, the first TLS set-up.
    if (startEmpty() < 0 || startClient() < 0 || !SignInBaseline::curlRoundTrips(home.fake()).ok()) {
        std::fprintf(stderr, "warm-up failed: %s\n", qPrintable(error));
        return 2;
    }

    QList<double> clients, empties, derivations, baselines, ratios;
    QList<QList<double>> legs(SignInBaseline::RoundTrips::COUNT);
    for (int round = 0; round < rounds; ++round) {
        const double e = startEmpty();
        const double c = startClient();
        const double k = SignInBaseline::keyDerivationMs(store, key);
        const SignInBaseline::RoundTrips trips = SignInBaseline::curlRoundTrips(home.fake());
        if (e < 0 || c < 0 || k < 0 || !trips.ok()) {
            std::fprintf(stderr, "round %d failed: %s\n", round, qPrintable(trips.ok() ? error : trips.error));
            return 2;
        }
        empties << e;
        clients << c;
        derivations << k;
        for (int t = 0; t < SignInBaseline::RoundTrips::COUNT; ++t)
            legs[t] << trips.ms.at(t);
        baselines << e + k + trips.sum();
        ratios << c / baselines.last();
    }

    const double c = BenchStats::median(clients), b = BenchStats::median(baselines);
    const double ratio = c / b;
    std::printf("start-up to the signed-in home screen, medians of %d rounds (ms)\n", rounds);
    std::printf("  %-44s %8.2f\n", "program start to signed-in home painted", c);
    std::printf("  %-44s %8.2f\n", "bare Qt program to empty window painted", BenchStats::median(empties));
    std::printf("  %-44s %8.2f\n", "key derivation (SQLCipher C API)", BenchStats::median(derivations));
    for (int t = 0; t < SignInBaseline::RoundTrips::COUNT; ++t)
        std::printf("  round trip with curl: %-22s %8.2f\n", SignInBaseline::RoundTrips::NAMES[t],
                    BenchStats::median(legs[t]));
    std::printf("  %-44s %8.2f\n", "baseline (sum per round)", b);
    // A loaded machine slows the program's two threads more than the baseline's one.
    std::printf("  spread of the rounds: program %.0f to %.0f, baseline %.0f to %.0f\n", BenchStats::minimum(clients),
                BenchStats::maximum(clients), BenchStats::minimum(baselines), BenchStats::maximum(baselines));
    std::printf("  ratio %.2f, median of the rounds' ratios %.2f (target <= %.2f): %s\n", ratio,
                BenchStats::median(ratios), TARGET, ratio <= TARGET ? "met" : "NOT met");
    return run.finish(ratio <= TARGET);
}

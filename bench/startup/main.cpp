// Start-up time: from starting the program (a process of its own, with a fresh home and no
// stored account) to its first screen painted, against a bare Qt program started to an empty
// window painted, in the same rounds. Target: the program's median at most 2.5 times the
// baseline's. The start to the signed-in home screen is bench_startup_signed_in.
//
// Usage: bench_startup [--short] [rounds]   (default 9; offscreen unless QT_QPA_PLATFORM is set)

#include "support/BenchClient.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/TimedLaunch.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double TARGET = 2.5;

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = run.number(1, 9, 1);
    const QString client = BenchClient::programPath();
    const QString emptyWindow = BenchClient::emptyWindowPath();

    const QProcessEnvironment bare = TimedLaunch::baseEnvironment();
    QString error;
    // Each start in a home of its own: a first start, with no account store yet.
    const auto startClient = [&] {
        QTemporaryDir home;
        return TimedLaunch::toMark(client, {}, TimedLaunch::clientEnvironment(home.path()),
                                   "orvelle-mark first-screen", &error);
    };
    const auto startEmpty = [&] {
        return TimedLaunch::toMark(emptyWindow, {}, bare, "orvelle-mark empty-window", &error);
    };

    // Warm-up: the file cache.
    if (startEmpty() < 0 || startClient() < 0) {
        std::fprintf(stderr, "warm-up failed: %s\n", qPrintable(error));
        return 2;
    }
    QList<double> empties, clients;
    for (int round = 0; round < rounds; ++round) {
        empties << startEmpty();
        clients << startClient();
        if (empties.last() < 0 || clients.last() < 0) {
            std::fprintf(stderr, "round %d failed: %s\n", round, qPrintable(error));
            return 2;
        }
    }
    const double e = BenchStats::median(empties), c = BenchStats::median(clients);
    const double ratio = c / e;
    std::printf("start-up to the first screen, medians of %d rounds (ms)\n", rounds);
    std::printf("  %-44s %8.2f\n", "bare Qt program to empty window painted", e);
    std::printf("  %-44s %8.2f\n", "program start to first screen painted", c);
    std::printf("  ratio %.2f (target <= %.2f): %s\n", ratio, TARGET, ratio <= TARGET ? "met" : "NOT met");
    return run.finish(ratio <= TARGET);
}

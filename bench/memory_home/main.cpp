// Resident memory of the client signed in at its home screen: the program (a process of its
// own, offscreen, a stored account signing in silently against the fake device and portal in
// a process of their own) from its start to the signed-in home screen painted, then let settle;
// against a bare Qt Widgets program showing an empty window of the same size (480x800),
// measured the same way in the same rounds. Resident set: /proc/<pid>/statm, as VmRSS.
// Target: the program's median at most twice the baseline's.
//
// Usage: bench_memory_home [--short] [rounds]   (default 5; offscreen unless QT_QPA_PLATFORM is set)

#include "support/BenchClient.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "support/BenchWait.h"
#include "support/FakeDeviceProcess.h"
#include "support/TimedLaunch.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr double TARGET = 2.0;
// After its mark, what the screen set off (its first listing, pictures, the disk cache's
// count) ends before the resident set is read.
constexpr int SETTLE_MS = 1500;

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = run.number(1, 5, 1);
    const int settleMs = run.pick(SETTLE_MS, 300);

    // The fake's process, and the stored account of the silent sign-in where the program looks.
    QString error;
    BenchClient::SignedInHome home;
    if (!home.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    // Started to its mark, let settle, then its resident set; -1 when it failed.
    const auto residentAtMark = [&](const QString &program, const QStringList &arguments,
                                    const QProcessEnvironment &environment, const QByteArray &mark) {
        qint64 kib = -1;
        const double ms = TimedLaunch::toMark(program, arguments, environment, mark, &error, [&](qint64 pid) {
            BenchWait::pause(settleMs);
            const qint64 bytes = BenchStats::residentBytes(pid);
            kib = bytes < 0 ? -1 : bytes / 1024;
        });
        return ms < 0 ? -1.0 : double(kib) / 1024.0;
    };
    QList<double> clients, bares, ratios;
    for (int round = 0; round < rounds; ++round) {
        const double bare =
            residentAtMark(BenchClient::emptyWindowPath(), {QStringLiteral("--stay")}, TimedLaunch::baseEnvironment(),
                                                            "orvelle-mark empty-window");
        const double client =
            residentAtMark(BenchClient::programPath(), {}, home.environment(), "orvelle-mark signed-in-home");
        if (bare <= 0 || client <= 0) {
            std::fprintf(stderr, "round %d failed: %s\n", round, qPrintable(error));
            return 2;
        }
        bares << bare;
        clients << client;
        ratios << client / bare;
    }

    const double c = BenchStats::median(clients), b = BenchStats::median(bares);
    const double ratio = c / b;
    std::printf("resident memory, signed in at the home screen, medians of %d rounds (MiB, %d ms after the mark)\n",
                rounds, settleMs);
    std::printf("  %-52s %8.1f\n", "client signed in at the home screen (fake device)", c);
    std::printf("  %-52s %8.1f\n", "bare Qt Widgets program, empty 480x800 window", b);
    std::printf("  ratio %.2f, median of the rounds' ratios %.2f (target <= %.1f): %s\n", ratio,
                BenchStats::median(ratios), TARGET, ratio <= TARGET ? "met" : "NOT met");
    return run.finish(ratio <= TARGET);
}

#pragma once

#include <QList>
#include <QString>

// What every benchmark program shares: its arguments, its short run and its exit status.
//
// A short run (the flag --short, or ORVELLE_BENCH_SHORT=1 in the environment) takes few rounds
// and small sizes, so that a CTest sees the program run to its end and print its figures in
// seconds. It judges no timing target; what the figures must show whatever their timings (no
// failed load, one download per song, the renderers' bound) is judged in every run.
//
//     int main(int argc, char **argv)
//     {
//         BenchRun run(argc, argv); // before the application: takes --short out of argv
//         QApplication app(argc, argv);
//         const int rounds = run.number(1, 9, 1);
//         ...
//         return run.finish(ratio <= TARGET, failures == 0);
//     }
class BenchRun
{
public:
    static constexpr const char *SHORT_FLAG = "--short";
    static constexpr const char *SHORT_VARIABLE = "ORVELLE_BENCH_SHORT";
    // The last line of every run that came to its end.
    static constexpr const char *END_LINE = "bench: ran to the end";

    // Where the benchmark's own windows go when QT_QPA_PLATFORM names no platform.
    enum class Display { AsSet, Offscreen };

    BenchRun(int &argc, char **argv, Display display = Display::AsSet);

    bool isShort() const { return m_short; }
    // `full` in a normal run, `brief` in a short one.
    template<class T>
    T pick(T full, T brief) const
    {
        return m_short ? brief : full;
    }
    // The positional argument `index` (1 for the first) as a number of at least 1; without it
    // `full`, or `brief` in a short run.
    int number(int index, int full, int brief) const;

    // Prints the closing line and gives the exit status: 2 when a check failed, else 0 when
    // the timing targets are met and 1 when not; a short run does not judge the timings.
    int finish(bool targetsMet, bool checksPassed = true) const;

private:
    bool m_short = false;
    QList<QString> m_arguments;
};

// Request overhead: 2,000 small requests to the fake device on loopback, one and four at a
// time, through the HTTP service and through the whole server-API pipeline, against curl's
// command line doing the same requests in one run. The fake device runs on a thread of its
// own so that it serves every client alike. Target: each at most 1.2 times curl.
//
// Usage: bench_request_overhead [--short] [requests]

#include "fakes/FakeDevice.h"
#include "model/MarvossSessionVO.h"
#include "platform/HttpService.h"
#include "remote/Marvoss.h"
#include "remote/RequestReleaseScope.h"
#include "shell/ModuleShell.h"
#include "support/BenchDevice.h"
#include "support/BenchRun.h"
#include "support/EventWait.h"
#include "support/FakeServerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>

#include <functional>

namespace {

constexpr double TARGET = 1.2;
constexpr int WAIT_MS = 120000;

// Set when requests did not all end or curl failed: the figures are then wrong.
bool g_incomplete = false;

// Runs `count` requests with at most `parallel` in flight; `send` starts one and calls its
// argument when it ends. Returns the milliseconds taken.
double drive(int count, int parallel, const std::function<void(std::function<void()>)> &send)
{
    int started = 0;
    int finished = 0;
    QElapsedTimer timer;
    timer.start();
    std::function<void()> next = [&] {
        ++finished;
        if (started < count) {
            ++started;
            send(next);
        }
    };
    for (; started < qMin(parallel, count); ++started)
        send(next);
    if (!EventWait::until([&] { return finished >= count; }, WAIT_MS)) {
        qWarning() << "only" << finished << "of" << count << "requests ended";
        g_incomplete = true;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double runCurl(const QString &url, int count, int parallel)
{
    QTemporaryFile config;
    config.open();
    QTextStream out(&config);
    for (int i = 0; i < count; ++i)
        out << "url = \"" << url << "\"\noutput = /dev/null\n";
    out.flush();
    QStringList args{QStringLiteral("-s"), QStringLiteral("-K"), config.fileName()};
    if (parallel > 1)
        args << QStringLiteral("--parallel") << QStringLiteral("--parallel-max") << QString::number(parallel);
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), args);
    const bool ended = EventWait::until([&] { return curl.state() == QProcess::NotRunning; }, WAIT_MS);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ended || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
        qWarning() << "curl failed:" << curl.readAllStandardError();
        g_incomplete = true;
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv);
    QCoreApplication app(argc, argv);
    const int requests = run.number(1, 2000, 100);
    DeviceThread server;
    const QString path = QStringLiteral("/api/2.0/rest/server/notices");
    const QString url = server.baseUrl() + path + QStringLiteral("?method=GET&VARODADIID=") + server.session();
    const QByteArray urlBytes = url.toUtf8();

    // The pipeline reads the device and the session from the shell.
    FakeServerFixture::resetClientState();
    server.signInClient();

    int failures = 0;
    const auto http = [&](std::function<void()> done) {
        HttpHandlers h;
        h.onFinished = [&failures, done = std::move(done)](const HttpResponse &r) {
            failures += r.ok() ? 0 : 1;
            done();
        };
        HttpService::instance().send(HttpRequest::get(urlBytes), std::move(h));
    };
    const auto pipeline = [&](std::function<void()> done) {
        // A reply the rules keep to themselves (an expired session) still ends the request here.
        const RequestReleaseScope release([&failures, done] {
            ++failures;
            done();
        });
        Marvoss::getInstance()->getServerNotifs([done](const XmlElement::Ptr &) { done(); },
                                                [&failures, done](const MarvossErrors &) {
                                                    ++failures;
                                                    done();
                                                });
    };

    drive(100, 4, http); // warm the connections and the fake
    QTextStream out(stdout);
    out << requests << " requests to the fake device on loopback (ms total, ms per request)\n";
    bool met = true;
    for (int parallel : {1, 4}) {
        const double curl = runCurl(url, requests, parallel);
        const double ours = drive(requests, parallel, http);
        const double full = drive(requests, parallel, pipeline);
        met = met && ours / curl <= TARGET && full / curl <= TARGET;
        out << QStringLiteral("%1 at a time: curl %2 ms (%3), HTTP service %4 ms (%5) ratio %6, pipeline %7 ms ratio %8 "
                              "(target <= %9)\n")
                .arg(parallel)
                .arg(curl, 0, 'f', 0)
                .arg(curl / requests, 0, 'f', 3)
                .arg(ours, 0, 'f', 0)
                .arg(ours / requests, 0, 'f', 3)
                .arg(ours / curl, 0, 'f', 2)
                .arg(full, 0, 'f', 0)
                .arg(full / curl, 0, 'f', 2)
                .arg(TARGET, 0, 'f', 1);
        out.flush();
    }
    server.stop();
    if (failures) {
        out << failures << " requests failed\n";
        return 2;
    }
    out.flush();
    return run.finish(met, !g_incomplete);
}

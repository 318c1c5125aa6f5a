// Request overhead: 2,000 small requests to the fake device on loopback, one and four at a
// time, through the HTTP service and through the whole server-API pipeline, against curl's
// command line doing the same requests in one run. The fake device runs on a thread of its
// own so that it serves every client alike.

#include "fakes/FakeDevice.h"
#include "platform/HttpService.h"
#include "model/MarvossSessionVO.h"
#include "remote/Marvoss.h"
#include "remote/RequestReleaseScope.h"
#include "shell/ModuleShell.h"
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

constexpr int REQUESTS = 2000;
constexpr int WAIT_MS = 120000;

struct Server
{
    QThread thread;
    QObject context; // lives on the thread
    FakeDevice *device = nullptr;
    QString baseUrl;
    QString sessionId;

    void start()
    {
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            &context,
            [this] {
                device = new FakeDevice();
                FakeDevice::Account a;
                a.userName = FakeServerFixture::USER_NAME;
                a.password = FakeServerFixture::PASSWORD;
                device->addAccount(a);
                device->server().setLogging(false);
                device->start();
                baseUrl = device->baseUrl();
                sessionId = device->openSession(a.userName);
            },
            Qt::BlockingQueuedConnection);
    }
    void stop()
    {
        QMetaObject::invokeMethod(&context, [this] { delete device; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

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
    if (!EventWait::until([&] { return finished >= count; }, WAIT_MS))
        qWarning() << "only" << finished << "of" << count << "requests ended";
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
    EventWait::until([&] { return curl.state() == QProcess::NotRunning; }, WAIT_MS);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (curl.exitCode() != 0)
        qWarning() << "curl failed:" << curl.readAllStandardError();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Server server;
    server.start();
    const QString path = QStringLiteral("/api/2.0/rest/server/notices");
    const QString url = server.baseUrl + path + QStringLiteral("?method=GET&VARODADIID=") + server.sessionId;
    const QByteArray urlBytes = url.toUtf8();

    // The pipeline reads the device and the session from the shell.
    FakeServerFixture::resetClientState();
    QVariantMap parameters{{Marvoss::MARVOSS_URI, server.baseUrl}, {Marvoss::SESSION_ID, server.sessionId}};
    ModuleShell::getInstance()->setInitParametersFromMap(parameters);
    XmlElement::Ptr session = XmlElement::create(u"session");
    session->setAttribute(u"href", QString(FakeDevice::API + QStringLiteral("/sessions/") + server.sessionId));
    ModuleShell::getInstance()->setMarvossSession(std::make_shared<MarvossSessionVO>(session));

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
    out << "2000 requests to the fake device on loopback (ms total, ms per request)\n";
    for (int parallel : {1, 4}) {
        const double curl = runCurl(url, REQUESTS, parallel);
        const double ours = drive(REQUESTS, parallel, http);
        const double full = drive(REQUESTS, parallel, pipeline);
        out << QStringLiteral("%1 at a time: curl %2 ms (%3), HTTP service %4 ms (%5) ratio %6, pipeline %7 ms ratio %8\n")
                   .arg(parallel)
                   .arg(curl, 0, 'f', 0)
                   .arg(curl / REQUESTS, 0, 'f', 3)
                   .arg(ours, 0, 'f', 0)
                   .arg(ours / REQUESTS, 0, 'f', 3)
                   .arg(ours / curl, 0, 'f', 2)
                   .arg(full, 0, 'f', 0)
                   .arg(full / curl, 0, 'f', 2);
        out.flush();
    }
    if (failures)
        out << failures << " requests failed\n";
    server.stop();
    return failures ? 1 : 0;
}

// The fake device and portal as a program of their own, with the demo library, so that the
// client can be tried without a device. See README.md, "Trying the client without a device".

#include "fakes/FakeDemoServers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>

// Reads the options, starts both servers, leaves the CA file and, if asked, the account store on
// disk, prints how to sign in, and then serves until told to quit. A failure in any step before
// the event loop puts a message on stderr and returns 1, so a script can tell that nothing is
// being served.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvelle-fake-device"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake storage device and sign-in portal on 127.0.0.1."));
    parser.addHelpOption();
    // The default of 0 asks for a free port, so the real number is known only after the start and
    // has to be read from the printed lines.
    const QCommandLineOption devicePort(QStringLiteral("device-port"), QStringLiteral("Port of the device (default: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portalPort(QStringLiteral("portal-port"), QStringLiteral("Port of the HTTPS portal (default: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption deviceName(QStringLiteral("device-name"), QStringLiteral("Device name to sign in with."),
                                        QStringLiteral("name"), QStringLiteral("demobox"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("name"),
                                  QStringLiteral("demo"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("password"),
                                      QStringLiteral("demo"));
    const QCommandLineOption caOut(QStringLiteral("ca-out"),
                                   QStringLiteral("Where to write the portal's CA certificate (PEM), for ORVELLE_CA_FILE."),
                                   QStringLiteral("file"), QStringLiteral("orvelle-fake-ca.pem"));
    // Has no default value: the store is written only when the option is given, as isSet() below
    // checks.
    const QCommandLineOption accountStore(
        QStringLiteral("account-store"),
        QStringLiteral("Also write the client's account store (created when missing) with the demo account, so that a "
                       "client that keeps its data there signs in at start."),
        QStringLiteral("file"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not print each request."));
    parser.addOptions({devicePort, portalPort, deviceName, user, password, caOut, accountStore, quiet});
    // Ends the program by itself for --help or an unknown option, so no server has been started by
    // then.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);

    FakeDemoServers::Options options;
    // Text that is not a number turns into 0 and so also means any free port.
    options.devicePort = quint16(parser.value(devicePort).toUInt());
    options.portalPort = quint16(parser.value(portalPort).toUInt());
    options.deviceName = parser.value(deviceName);
    options.userName = parser.value(user);
    options.password = parser.value(password);
    // Owns what the device and portal references below refer to, so it must live until the event
    // loop has returned. It is declared after app and is therefore destroyed before it.
    FakeDemoServers demo;
    if (!demo.start(options)) {
        err << demo.errorString() << Qt::endl;
        return 1;
    }
    FakeDevice &device = demo.device();
    FakePortal &portal = demo.portal();
    const QString caFile = parser.value(caOut);
    // QFile::copy() refuses to overwrite, so a certificate left by an earlier run has to go first;
    // otherwise a second start would fail here.
    QFile::remove(caFile);
    if (!QFile::copy(demo.caFile(), caFile)) {
        err << "Cannot write " << caFile << Qt::endl;
        return 1;
    }
    if (parser.isSet(accountStore) && !demo.writeAccountStore(parser.value(accountStore))) {
        err << demo.errorString() << Qt::endl;
        return 1;
    }

    if (!parser.isSet(quiet)) {
        // Paths only: the queries carry session ids.
        const auto print = [&out](const char *who, const FakeHttpRequest &r) {
            // Qt::endl also flushes, so each request shows up at once even when the output goes to
            // a pipe or a file.
            out << who << ' ' << r.logicalMethod() << ' ' << r.path << Qt::endl;
        };
        // With app as the context object the printing runs on the main thread. The lambda holds a
        // copy of print, which refers to out; out outlives the event loop.
        QObject::connect(&device.server(), &FakeHttpServer::requestReceived, &app,
                         [print](const FakeHttpRequest &r) { print("device", r); });
        QObject::connect(&portal.server(), &FakeHttpServer::requestReceived, &app,
                         [print](const FakeHttpRequest &r) { print("portal", r); });
    }
    // Done with and without --quiet, so that option governs only the lines connected above.
    device.server().setLogging(false);
    portal.server().setLogging(false);

    // Printed after the start because the addresses contain the ports really in use.
    out << "Fake device:   " << device.baseUrl() << "\n"
        << "Fake portal:   " << portal.host() << " (HTTPS)\n"
        << "Sign in with:  portal " << portal.host() << ", device " << parser.value(deviceName) << ", user "
        << options.userName << ", password " << options.password << "\n"
        << "Portal CA:     " << QFile(caFile).fileName() << "\n"
        << "Start the client with ORVELLE_CA_FILE=" << caFile << Qt::endl;

    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    return app.exec();
}

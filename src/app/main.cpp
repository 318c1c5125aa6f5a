#include "app/OrvelleScreens.h"
#include "app/StartupMarks.h"
#include "app/StartupWarmUp.h"

#include "services/DatabaseHelper.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"

#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QShortcut>
#include <QSocketNotifier>

#include <openssl/crypto.h>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop picks the byte up.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so the program shuts down as on Quit.
void quitOnTerminationSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

// GnuTLS comes with libcurl (for its RTMP and LDAP support, never used here) and sets itself up
// as it loads (1 MB resident) unless the program declines, as here. Its users in this process
// set it up when they need it (libcurl's RTMP, LDAP, GLib's TLS backend under GStreamer), as
// GnuTLS asks of them. Exported to the libraries the program loads (src/CMakeLists.txt).
extern "C" Q_DECL_EXPORT int _gnutls_global_init_skip()
{
    return 1;
}

int main(int argc, char *argv[])
{
    StartupMarks::mark("main");
    // OpenSSL's error texts (0.2 MB resident) are loaded by the first library that sets OpenSSL
    // up unless the process declines them first. Nothing here reads them: requests report
    // libcurl's codes, and libcurl is never asked for its texts.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
    StartupWarmUp warmUp;
    // Named first: the account store's folder and settings follow the name.
    QApplication::setApplicationName(QStringLiteral("Orvelle"));
    // The store derives its key (tens of milliseconds by design) while the application and its
    // first screen are built; the start-up's own open finds it under way.
    DatabaseHelper::openDatabaseInBackground(DatabaseHelper::databasePath(Orvelle::DB_FILE));
    // The advertisement strip's web view needs contexts shared before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    StartupMarks::mark("application");
    warmUp.startWithApplication();
    QApplication::setApplicationVersion(QStringLiteral(ORVELLE_VERSION));
    // The installed desktop entry's name, by which desktops give the window its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVELLE_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app/orvelle.svg")));
    quitOnTerminationSignals(app);
    StartupMarks::installIfAsked(app);

    OrvelleScreens::registerAll();
    int status = 0;
    {
        Orvelle window;
        auto *quit = new QShortcut(QKeySequence::Quit, &window);
        QObject::connect(quit, &QShortcut::activated, &window, &QWidget::close);
        window.resize(480, 800);
        StartupMarks::mark("window");
        // The first screen lays its text out as it is shown.
        warmUp.waitForFonts();
        StartupMarks::mark("fonts");
        warmUp.startNetworkAfterFirstPaint(&window);
        window.show();
        StartupMarks::mark("shown");
        status = app.exec();
    }
    warmUp.finish();
    ModuleShell::resetInstance();
    return status;
}

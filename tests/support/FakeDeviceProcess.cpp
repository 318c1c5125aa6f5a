/*
 * Runs the fake device program as a child process and learns its addresses from what it prints.
 * start() finds the program, launches it with the demo account and a path for the CA file, then
 * reads standard output until the closing hint appears or the process ends. The URL and host
 * getters have values only after start() has returned true. The destructor stops the child, and
 * waiting goes through EventWait so that process events are handled meanwhile.
 */
#include "support/FakeDeviceProcess.h"

#include "support/EventWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
constexpr int START_TIMEOUT_MS = 30000;
}

FakeDeviceProcess::FakeDeviceProcess() = default;

// Asks the child to end and allows it 10 seconds before killing it. m_process is declared after
// m_dir and so is destroyed first, which keeps the folder with the CA file in place until the
// process object is gone.
FakeDeviceProcess::~FakeDeviceProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!EventWait::until([this] { return m_process.state() == QProcess::NotRunning; }, 10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Looks beside the running test first, then in the sibling tests folder, and returns the first
// match. The result is empty when neither exists, which start() reports as an error.
QString FakeDeviceProcess::programPath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    const QStringList candidates{QStringLiteral("orvelle-fake-device"), QStringLiteral("../tests/orvelle-fake-device")};
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(here.filePath(candidate)))
            return QDir::cleanPath(here.filePath(candidate));
    }
    return {};
}

QString FakeDeviceProcess::signInUrl() const
{
    return QStringLiteral("https://") + m_portalHost + QStringLiteral("/rest/1.0/sessions/marvoss");
}

// `error` must point to a string, as each failure writes to it unchecked.
bool FakeDeviceProcess::start(QString *error)
{
    const QString program = programPath();
    if (program.isEmpty() || !m_dir.isValid()) {
        *error = QStringLiteral("orvelle-fake-device not found next to the tests, or no temporary folder");
        return false;
    }
    QByteArray output;
    // Output can arrive in pieces, so it is gathered and searched as a whole. The handler refers
    // to the local `output`.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                     [&] { output += m_process.readAllStandardOutput(); });
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, {QStringLiteral("--quiet"), QStringLiteral("--ca-out"), caFile(),
                              QStringLiteral("--device-name"), DEVICE_NAME, QStringLiteral("--user"), USER_NAME,
                              QStringLiteral("--password"), PASSWORD});
    // An early exit also ends the wait, so a child that fails at once does not cost the full 30
    // seconds. `ready` is therefore true in that case too, and the process state is checked again
    // below.
    const bool ready = EventWait::until(
        [&] { return output.contains("Start the client with") || m_process.state() == QProcess::NotRunning; },
        START_TIMEOUT_MS);
    // The handler must not outlive this function, because `output` is gone once it returns.
    QObject::disconnect(&m_process, &QProcess::readyReadStandardOutput, nullptr, nullptr);
    const QString text = QString::fromUtf8(output);
    // The capture takes everything up to the next white space: "Fake portal:  host:8443" gives
    // "host:8443". Both lines have to be printed before the hint that ends the wait.
    const QRegularExpressionMatch device = QRegularExpression(QStringLiteral("Fake device:\\s+(\\S+)")).match(text);
    const QRegularExpressionMatch portal = QRegularExpression(QStringLiteral("Fake portal:\\s+(\\S+)")).match(text);
    if (!ready || m_process.state() != QProcess::Running || !device.hasMatch() || !portal.hasMatch()) {
        *error = QStringLiteral("orvelle-fake-device did not start: ") + text;
        return false;
    }
    m_deviceUrl = device.captured(1);
    m_portalHost = portal.captured(1);
    return true;
}

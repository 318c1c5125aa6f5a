/*
 * Looks up the module's factory function once per process and calls it for each web view asked
 * for. The check of whether the engine can run here is separate: create() does not make it, so it
 * is for the caller to ask isAvailable() first.
 */
#include "ui/webview/WebViewModule.h"

#include "platform/InstallLayout.h"
#include "ui/webview/IWebView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebViewModule, "clients.mobile.common.view.components.WebViewModule", QtCriticalMsg)

namespace {

using CreateWebView = IWebView *(*)();

// Loaded once and never unloaded: the web engine cannot be torn down and brought up again.
CreateWebView entryPoint()
{
    // A failed lookup is remembered as well: later calls get the same null, with no second attempt
    // and no second warning.
    static const CreateWebView create = [] {
        QString error;
        // The cast is unchecked, so CreateWebView must keep the same signature as the exported
        // function.
        const auto entry = reinterpret_cast<CreateWebView>(InstallLayout::moduleEntryPoint(
            QStringLiteral(ORVELLE_WEBVIEW_MODULE_NAME), WebViewModule::ENTRY_POINT, &error));
        if (entry)
            qCDebug(lcWebViewModule) << "web view module loaded from"
                                     << InstallLayout::moduleFile(QStringLiteral(ORVELLE_WEBVIEW_MODULE_NAME));
        else
            qCWarning(lcWebViewModule) << "web view module not usable:" << error
                                       << "- the advertisement strip stays empty";
        return entry;
    }();
    return create;
}

} // namespace

std::unique_ptr<IWebView> WebViewModule::create()
{
    const CreateWebView entry = entryPoint();
    // A null entry gives an empty pointer; otherwise the caller's pointer deletes the view through
    // IWebView's virtual destructor.
    return std::unique_ptr<IWebView>(entry ? entry() : nullptr);
}

bool WebViewModule::isAvailable()
{
    // Also false when no application object exists yet, as the cast of null gives null.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    // A path set in the environment wins over Qt's own directory for helper executables.
    QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (helper.isEmpty())
        helper = QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
                     .filePath(QStringLiteral("QtWebEngineProcess"));
    const QFileInfo process(helper);
    if (!process.isFile() || !process.isExecutable()) {
        qCDebug(lcWebViewModule) << "no web engine helper at" << helper;
        return false;
    }
    // The effective user counts, so a program started by another user but running with root's
    // rights is checked too.
    if (::geteuid() == 0) {
        // Either setting is enough. A value that is not a number, such as "yes", reads as 0 and
        // does not count as turning the sandbox off.
        const bool noSandbox = qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0
                               || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox");
        if (!noSandbox) {
            qCDebug(lcWebViewModule) << "running as root with the engine's sandbox on";
            return false;
        }
    }
    return true;
}

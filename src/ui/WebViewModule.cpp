#include "ui/WebViewModule.h"

#include "ui/IWebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebViewModule, "clients.mobile.common.view.components.WebViewModule", QtCriticalMsg)

namespace {

using CreateWebView = IWebView *(*)();

// Loaded once and never unloaded: the web engine cannot be torn down and brought up again.
CreateWebView entryPoint()
{
    static const CreateWebView create = []() -> CreateWebView {
        // Next to the program as shipped; the build tree's copy for the tests and benchmarks,
        // which run from other folders.
        const QStringList candidates{
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ORVELLE_WEBVIEW_MODULE_NAME)),
            QStringLiteral(ORVELLE_WEBVIEW_MODULE_PATH)};
        for (const QString &path : candidates) {
            if (!QFileInfo::exists(path))
                continue;
            auto *library = new QLibrary(path);
            if (auto entry = reinterpret_cast<CreateWebView>(library->resolve(WebViewModule::ENTRY_POINT))) {
                qCDebug(lcWebViewModule) << "web view module loaded from" << path;
                return entry;
            }
            qCWarning(lcWebViewModule) << "web view module" << path << "not usable:" << library->errorString();
            delete library;
        }
        qCWarning(lcWebViewModule) << "no web view module; the advertisement strip stays empty";
        return nullptr;
    }();
    return create;
}

} // namespace

std::unique_ptr<IWebView> WebViewModule::create()
{
    const CreateWebView entry = entryPoint();
    return std::unique_ptr<IWebView>(entry ? entry() : nullptr);
}

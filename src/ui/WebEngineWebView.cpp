/*
 * Wraps a QWebEngineView that can move between host widgets, and lets one handler decide on
 * main-frame navigations. The handler lives in the wrapper and the page holds a pointer to it, so
 * setLocationChanging() takes effect at once, without touching the page. isAvailable() belongs
 * before the first construction, since making a view starts the engine.
 */
#include "ui/WebEngineWebView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebEngineWebView, "clients.mobile.common.view.components.WebEngineWebView", QtCriticalMsg)

namespace {
// Hands main-frame navigations to the view's handler before they happen.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(IWebView::LocationChanging *handler, QObject *parent)
        : QWebEnginePage(parent), m_handler(handler) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || !*m_handler)
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        // The handler's answer decides: false cancels the navigation. Subframes, and views with no
        // handler set, take the engine's default above.
        return (*m_handler)(url);
    }
    // Pages that open windows get none: the handler decides where such links go.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        // The engine does not pass the target address to createWindow(), so a throwaway page
        // receives it and reports it through urlChanged. The handler's return value is not used
        // here, and deleteLater() is needed because the page is still emitting.
        auto *probe = new QWebEnginePage(this);
        connect(probe, &QWebEnginePage::urlChanged, this, [this, probe](const QUrl &url) {
            if (*m_handler)
                (*m_handler)(url);
            probe->deleteLater();
        });
        return probe;
    }

private:
    IWebView::LocationChanging *m_handler;
};
} // namespace

bool WebEngineWebView::isAvailable()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (helper.isEmpty())
        helper = QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)).filePath(QStringLiteral("QtWebEngineProcess"));
    const QFileInfo process(helper);
    if (!process.isFile() || !process.isExecutable()) {
        qCDebug(lcWebEngineWebView) << "no web engine helper at" << helper;
        return false;
    }
    if (::geteuid() == 0) {
        // The first variable must parse as a nonzero integer: "1" counts, while "true" reads as 0
        // and does not.
        const bool noSandbox = qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0
                               || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox");
        if (!noSandbox) {
            qCDebug(lcWebEngineWebView) << "running as root with the engine's sandbox on";
            return false;
        }
    }
    return true;
}

WebEngineWebView::WebEngineWebView() : m_view(new QWebEngineView)
{
    m_view->setPage(new GuardedPage(&m_locationChanging, m_view));
    m_view->setObjectName(QStringLiteral("adWebView"));
}

WebEngineWebView::~WebEngineWebView()
{
    // Emptied first, so a navigation reported during the deletion finds no handler to call.
    m_locationChanging = {};
    delete m_view.data();
}

void WebEngineWebView::attach(QWidget *surface)
{
    // An attached view is a child of its surface and dies with it; the QPointer is then null and
    // the calls here do nothing.
    if (!m_view)
        return;
    if (!surface) {
        detach();
        return;
    }
    // setParent() hides a widget, so it is skipped for an unchanged surface, and show() must come
    // after it.
    if (m_view->parentWidget() != surface)
        m_view->setParent(surface);
    m_view->setGeometry(m_viewport);
    m_view->show();
    m_view->raise();
}

void WebEngineWebView::detach()
{
    if (!m_view)
        return;
    m_view->hide();
    m_view->setParent(nullptr);
}

void WebEngineWebView::setViewport(const QRect &viewport)
{
    m_viewport = viewport;
    if (m_view)
        m_view->setGeometry(viewport);
}

void WebEngineWebView::load(const QUrl &url)
{
    if (m_view)
        m_view->load(url);
}

void WebEngineWebView::reload()
{
    if (m_view)
        m_view->reload();
}

void WebEngineWebView::historyBack()
{
    if (m_view)
        m_view->back();
}

void WebEngineWebView::setLocationChanging(LocationChanging handler)
{
    m_locationChanging = std::move(handler);
}

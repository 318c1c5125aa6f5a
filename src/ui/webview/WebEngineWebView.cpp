/*
 * Wraps a QWebEngineView whose page asks one stored handler about main-frame navigations. The page
 * points at the handler member itself, so a handler set later applies without touching the page,
 * and the member must outlive the page. An attached surface is the view's parent and deletes it
 * along with itself; the QPointer then turns null and later calls leave the view alone.
 */
#include "ui/webview/WebEngineWebView.h"

#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcWebEngineWebView, "clients.mobile.common.view.components.WebEngineWebView", QtCriticalMsg)

namespace {
// Hands main-frame navigations to the view's handler before they happen.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(IWebView::LocationChanging *handler, QObject *parent) : QWebEnginePage(parent), m_handler(handler) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || !*m_handler)
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        return (*m_handler)(url);
    }
    // Pages that open windows get none: the handler decides where such links go.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        // The link's address is not known yet, so a page without a view takes the navigation and
        // reports it through urlChanged. The handler's answer is not used here.
        auto *probe = new QWebEnginePage(this);
        connect(probe, &QWebEnginePage::urlChanged, this, [this, probe](const QUrl &url) {
            if (*m_handler)
                (*m_handler)(url);
            // Deferred, since the probe is still emitting the signal.
            probe->deleteLater();
        });
        return probe;
    }

private:
    IWebView::LocationChanging *m_handler;
};
} // namespace

WebEngineWebView::WebEngineWebView() : m_view(new QWebEngineView)
{
    m_view->setPage(new GuardedPage(&m_locationChanging, m_view));
    m_view->setObjectName(QStringLiteral("adWebView"));
}

WebEngineWebView::~WebEngineWebView()
{
    // Emptied first, so that a navigation raised while the view is deleted finds no handler.
    m_locationChanging = {};
    delete m_view.data();
}

void WebEngineWebView::attach(QWidget *surface)
{
    if (!m_view)
        return;
    if (!surface) {
        detach();
        return;
    }
    // setParent() hides a widget, hence the show() below.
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
    // Without a parent the view outlives the surface, and the destructor deletes it.
    m_view->setParent(nullptr);
}

void WebEngineWebView::setViewport(const QRect &viewport)
{
    // Kept even when the view is gone; attach() applies it to the view.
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

// The module's one export (WebViewModule::ENTRY_POINT): the program loads the module, and
// with it the web engine, only when it first wants a web view.
extern "C" Q_DECL_EXPORT IWebView *orvelleCreateWebView()
{
    return new WebEngineWebView();
}

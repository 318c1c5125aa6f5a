#pragma once

#include "ui/webview/IWebView.h"

#include <QPointer>

class QWebEngineView;

// The embedded web view on QtWebEngine. The engine starts only when the first one is made.
// Built into the web-view module, never into the program (WebViewModule).
class WebEngineWebView final : public IWebView
{
public:
    WebEngineWebView();
    ~WebEngineWebView() override;

    void attach(QWidget *surface) override;
    void detach() override;
    void setViewport(const QRect &viewport) override;
    QRect viewport() const override { return m_viewport; }
    void load(const QUrl &url) override;
    void reload() override;
    void historyBack() override;
    void setLocationChanging(LocationChanging handler) override;

private:
    QPointer<QWebEngineView> m_view;
    QRect m_viewport;
    LocationChanging m_locationChanging;
};

#pragma once

#include "ui/IWebView.h"

#include <QPointer>

class QWebEngineView;

// The embedded web view on QtWebEngine. The engine starts only when the first one is made.
class WebEngineWebView final : public IWebView
{
public:
    WebEngineWebView();
    ~WebEngineWebView() override;

    // Whether the engine can run here: a widgets application, the engine's helper process
    // installed, and, for root, the sandbox turned off (the engine refuses root inside it).
    static bool isAvailable();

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

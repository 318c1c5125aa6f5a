#pragma once

#include <QRect>
#include <QUrl>

#include <functional>

class QWidget;

// A web view drawn over a window, as the advertisement strip uses it.
class IWebView
{
public:
    // Asked before the page's main frame goes to a new location; false cancels the change.
    using LocationChanging = std::function<bool(const QUrl &location)>;

    virtual ~IWebView() = default;
    // Draws the view over that window (reparenting it from any earlier one); null detaches it.
    virtual void attach(QWidget *surface) = 0;
    virtual void detach() = 0;
    // In the surface's coordinates.
    virtual void setViewport(const QRect &viewport) = 0;
    virtual QRect viewport() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void historyBack() = 0;
    virtual void setLocationChanging(LocationChanging handler) = 0;
};

#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

// Hears the taps (left-button releases) on a widget and lets them through. With Scope::Subtree
// it hears them on everything inside the widget too, also on what is added later; a release
// that a child passes on to its parents counts once.
//
// Screens hear taps on their parts through it, not through their own eventFilter: that would be
// called for the parts' first events while the screen is still being built.
class TapListener : public QObject
{
    Q_OBJECT

public:
    enum class Scope { Widget, Subtree };

    TapListener(QWidget *target, std::function<void()> onTap) : TapListener(target, Scope::Widget, std::move(onTap)) {}
    TapListener(QWidget *target, Scope scope, std::function<void()> onTap);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QWidget *m_target;
    std::function<void()> m_onTap;
    Scope m_scope;
    std::optional<ulong> m_lastTimestamp;
};

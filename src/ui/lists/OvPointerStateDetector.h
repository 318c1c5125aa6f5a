#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Watches the pointer on a widget and reports whether it is away, over the widget or
// pressed on it (a touch counts as a press). Attached to a renderer at its construction.
class OvPointerStateDetector : public QObject
{
    Q_OBJECT

public:
    enum class State { Away, Over, Pressed };
    using Report = std::function<void(State state)>;

    OvPointerStateDetector(QWidget *target, Report report);

    State state() const { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void set(State state);

    QWidget *m_target;
    Report m_report;
    State m_state = State::Away;
};

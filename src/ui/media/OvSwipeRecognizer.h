#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Turns the presses on a widget into swipes and taps, from the mouse and from touch alike.
// A press that travels at least minimumDistance before it is released is a swipe: along the
// axis it travelled most, with offsets -1 (left or up) or +1 (right or down) on that axis
// and 0 on the other. A press released closer to where it began is a tap, so a click that
// trembles a little stays a click.
//
// Installed as an event filter on the widget it is made for; it lets the events through.
class OvSwipeRecognizer : public QObject
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_MINIMUM_DISTANCE = 40;

    explicit OvSwipeRecognizer(QWidget *target);
    ~OvSwipeRecognizer() override;

    QWidget *target() const { return m_target; }
    int minimumDistance() const { return m_minimumDistance; }
    // In device-independent pixels; at least 1.
    void setMinimumDistance(int pixels);

    // The offsets of a press that went from `from` to `to`; both 0 when it is no swipe.
    static QPoint swipeOffsets(const QPoint &from, const QPoint &to, int minimumDistance);

Q_SIGNALS:
    void swiped(int offsetX, int offsetY);
    void tapped(const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Source { None, Mouse, Touch };

    void begin(Source source, const QPoint &position);
    void end(Source source, const QPoint &position);

    QPointer<QWidget> m_target;
    int m_minimumDistance = DEFAULT_MINIMUM_DISTANCE;
    Source m_source = Source::None;
    QPoint m_start;
};

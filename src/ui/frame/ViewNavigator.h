#pragma once

#include "ui/frame/ViewRegistry.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class OvView;
class QVariantAnimation;

// A stack of screens of which only the top one exists as a widget: each entry keeps the
// screen's class and data, and a screen is made afresh (by ViewRegistry) whenever it comes
// to the top.
//
// A change deactivates the outgoing screen before the incoming one activates. Changes asked
// for while one is under way (an activation handler that navigates, or during the slide) are
// queued and run in order once it has ended; they never re-enter it.
class ViewNavigator : public QWidget
{
    Q_OBJECT

public:
    struct Entry
    {
        const QMetaObject *viewClass = nullptr;
        QVariant data;
    };

    explicit ViewNavigator(QWidget *parent = nullptr);
    ~ViewNavigator() override;

    // The class the navigator starts on, and what the back action of a lone screen pushes.
    void setFirstView(const QMetaObject *viewClass, const QVariant &data = {});
    const QMetaObject *firstView() const { return m_firstView; }
    // Pushes the first screen when the stack is empty and it has not been started yet.
    void start();

    void pushView(const QMetaObject *viewClass, const QVariant &data = {});
    void popView();
    void popAll();
    void popToFirstView();

    OvView *activeView() const;
    // The class that will be on top once the change under way and every queued one have run:
    // the screen that is active or arriving; null when the stack ends empty. A screen class
    // that turns out not to be makeable is not foreseen.
    const QMetaObject *topViewClass() const;
    int length() const { return int(m_stack.size()); }
    QList<Entry> entries() const { return m_stack; }
    bool isTransitioning() const { return m_transitioning; }

    // Milliseconds of the slide between screens; 0 changes at once (tests). A change slides only
    // when both screens allow it (OvView::animatedTransitions).
    void setTransitionDuration(int milliseconds) { m_transitionDuration = qMax(0, milliseconds); }
    int transitionDuration() const { return m_transitionDuration; }

Q_SIGNALS:
    // A screen was made and is about to activate; the application hooks its bubbling events.
    void viewCreated(OvView *view);
    void activeViewChanged(OvView *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Direction { Forward, Back, None };
    struct Request
    {
        enum Kind { Push, Pop, PopAll, PopToFirst } kind;
        Entry entry;
    };

    void enqueue(Request request);
    void drain();
    void perform(const Request &request);
    void changeTo(const QList<Entry> &stack, Direction direction);
    OvView *createView(const Entry &entry);
    void finishChange(OvView *outgoing, OvView *incoming);

    QList<Entry> m_stack;
    QPointer<OvView> m_activeView;
    const QMetaObject *m_firstView = nullptr;
    QVariant m_firstData;
    bool m_started = false;
    bool m_transitioning = false;
    bool m_draining = false;
    QList<Request> m_queue;
    int m_transitionDuration = 250;
    QPointer<QVariantAnimation> m_animation;
};

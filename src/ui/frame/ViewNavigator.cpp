/*
 * Runs the stack of screens as a queue of requests. The public calls append to m_queue, drain()
 * takes requests one at a time, perform() works out the stack each one leads to, and changeTo()
 * swaps the screens, at once or with a slide. Both ways end in finishChange(), which activates the
 * new screen and lets the queue go on. m_transitioning covers one change from start to end and
 * m_draining covers the loop over the queue; while either is set, a new request only waits.
 */
#include "ui/frame/ViewNavigator.h"

#include "ui/frame/OvView.h"

#include <QLoggingCategory>
#include <QResizeEvent>
#include <QThread>
#include <QVariantAnimation>

Q_LOGGING_CATEGORY(lcViewNavigator, "clients.mobile.common.view.components.ViewNavigator", QtCriticalMsg)

ViewNavigator::ViewNavigator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewNavigator"));
}

ViewNavigator::~ViewNavigator()
{
    // Stopping before the end does not emit finished(), so finishChange() does not run on a
    // navigator that is being destroyed.
    if (m_animation)
        m_animation->stop();
    // The last screen leaves like any other, so its mediator is removed from the bus.
    if (OvView *view = m_activeView) {
        // Cleared first, so activeView() answers null to whatever the deactivation calls.
        m_activeView.clear();
        view->deactivate();
        delete view;
    }
}

OvView *ViewNavigator::activeView() const
{
    return m_activeView;
}

const QMetaObject *ViewNavigator::topViewClass() const
{
    // The stack already holds the change under way; the queue runs over it in order.
    QList<const QMetaObject *> classes;
    // Replays the queue on class names alone, without making a screen: a stack of A, B with a
    // queued pop and a push of C becomes A, then A, C, and the answer is C.
    for (const Entry &entry : m_stack)
        classes.append(entry.viewClass);
    for (const Request &request : m_queue) {
        switch (request.kind) {
        case Request::Push: classes.append(request.entry.viewClass); break;
        case Request::Pop:
            if (!classes.isEmpty())
                classes.removeLast();
            break;
        case Request::PopAll: classes.clear(); break;
        case Request::PopToFirst:
            if (classes.size() > 1)
                classes.resize(1);
            break;
        }
    }
    return classes.isEmpty() ? nullptr : classes.last();
}

void ViewNavigator::setFirstView(const QMetaObject *viewClass, const QVariant &data)
{
    m_firstView = viewClass;
    m_firstData = data;
}

void ViewNavigator::start()
{
    if (m_started)
        return;
    // Any earlier request has set this flag too (enqueue), so start() adds no first screen over a
    // navigation that came before it, nor after a popAll() that emptied the stack.
    m_started = true;
    if (m_stack.isEmpty() && m_firstView)
        pushView(m_firstView, m_firstData);
}

void ViewNavigator::pushView(const QMetaObject *viewClass, const QVariant &data)
{
    if (!viewClass || !viewClass->inherits(&OvView::staticMetaObject)) {
        qCWarning(lcViewNavigator) << "push of something that is not a screen ignored"
                                   << (viewClass ? viewClass->className() : "(none)");
        return;
    }
    enqueue({Request::Push, {viewClass, data}});
}

void ViewNavigator::popView()
{
    enqueue({Request::Pop, {}});
}

void ViewNavigator::popAll()
{
    enqueue({Request::PopAll, {}});
}

void ViewNavigator::popToFirstView()
{
    enqueue({Request::PopToFirst, {}});
}

void ViewNavigator::enqueue(Request request)
{
    m_started = true;
    m_queue.append(std::move(request));
    // Otherwise the request is picked up later: by the loop in drain() that is already running, or
    // by finishChange() when the slide ends.
    if (!m_transitioning && !m_draining)
        drain();
}

void ViewNavigator::drain()
{
    m_draining = true;
    // Each request leaves the queue before it runs, so requests made meanwhile line up behind
    // those already waiting. A change that slides leaves m_transitioning set, which ends the loop
    // here; finishChange() starts it again.
    while (!m_transitioning && !m_queue.isEmpty())
        perform(m_queue.takeFirst());
    m_draining = false;
}

void ViewNavigator::perform(const Request &request)
{
    // A copy, because changeTo() compares the new stack with m_stack and replaces it only once the
    // incoming screen exists.
    QList<Entry> stack = m_stack;
    switch (request.kind) {
    case Request::Push:
        stack.append(request.entry);
        changeTo(stack, Direction::Forward);
        return;
    case Request::Pop:
        // Popping the only entry is allowed and leaves the navigator without a screen; only an
        // empty stack has nothing to do.
        if (stack.isEmpty())
            return;
        stack.removeLast();
        changeTo(stack, Direction::Back);
        return;
    case Request::PopAll:
        if (stack.isEmpty())
            return;
        stack.clear();
        changeTo(stack, Direction::None);
        return;
    case Request::PopToFirst:
        // With one entry the first screen is already on top; going on would make it afresh for
        // nothing.
        if (stack.size() <= 1)
            return;
        stack.resize(1);
        changeTo(stack, Direction::Back);
        return;
    }
}

OvView *ViewNavigator::createView(const Entry &entry)
{
    OvView *view = ViewRegistry::create(entry.viewClass);
    if (!view) {
        qCWarning(lcViewNavigator) << "screen class" << entry.viewClass->className()
                                   << "has neither a factory nor an invokable default constructor";
        return nullptr;
    }
    view->setParent(this);
    view->setNavigator(this);
    view->setData(entry.data);
    view->setGeometry(rect());
    // Emitted after parent, navigator, data and size are set, so a listener sees a complete
    // screen, and before activation, so it can connect in time for the first events.
    Q_EMIT viewCreated(view);
    return view;
}

void ViewNavigator::changeTo(const QList<Entry> &stack, Direction direction)
{
    // Set before any screen code runs: navigation asked for by a viewCreated listener or by the
    // outgoing screen's deactivation is queued instead of nesting inside this change.
    m_transitioning = true;
    OvView *outgoing = m_activeView;
    // The stack keeps what the screen holds now (a search keeps its results as data).
    QList<Entry> next = stack;
    // True for a push only, where the outgoing screen's entry survives. Going from A, B to A, B,
    // C, index 1 is B, and it gets B's present data for the time it comes back. After a pop that
    // entry is gone.
    if (outgoing && !m_stack.isEmpty() && next.size() >= m_stack.size())
        next[m_stack.size() - 1].data = outgoing->data();

    // Made before anything changes, so a class that cannot be made leaves the screens as they are.
    OvView *incoming = nullptr;
    if (!next.isEmpty()) {
        incoming = createView(next.last());
        if (!incoming) {
            m_transitioning = false;
            return;
        }
    }
    // Runs while m_stack and m_activeView still describe the outgoing screen, so its deactivation
    // sees the state it was active in.
    if (outgoing)
        outgoing->deactivate();
    m_stack = next;
    m_activeView.clear();

    const bool slide = m_transitionDuration > 0 && outgoing && incoming && direction != Direction::None && isVisible()
                       && outgoing->animatedTransitions() && incoming->animatedTransitions();
    if (!slide) {
        finishChange(outgoing, incoming);
        return;
    }
    const int w = width();
    // Forward brings the new screen in from the right, back from the left. At width 400 and value
    // 0.5, forward has the old screen at -200 and the new one at 200; back has them at 200 and
    // -200.
    const int sign = direction == Direction::Forward ? 1 : -1;
    incoming->move(sign * w, 0);
    incoming->show();
    incoming->raise();
    auto *animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setDuration(m_transitionDuration);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Guarded pointers, since either screen may be deleted during the slide; finishChange() then
    // receives null for it.
    QPointer<OvView> out(outgoing), in(incoming);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, out, in, sign](const QVariant &v) {
        // The width is read at each step, so a resize during the slide is followed; resizeEvent()
        // leaves the screens alone until finishChange() sets the final geometry.
        const int x = int(v.toDouble() * width());
        if (out)
            out->move(-sign * x, 0);
        if (in)
            in->move(sign * (width() - x), 0);
    });
    connect(animation, &QVariantAnimation::finished, this, [this, out, in] { finishChange(out, in); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ViewNavigator::finishChange(OvView *outgoing, OvView *incoming)
{
    if (outgoing) {
        outgoing->hide();
        // Qt 6.4 carries out a deleteLater() posted before the application's event loop runs,
        // from inside an event being delivered, only once that loop has returned: the first
        // screen, left during start-up for the silent sign-in, stayed alive hidden for the
        // whole run. Posted from a queued call, once the loop runs, it is carried out as usual.
        if (QThread::currentThread()->loopLevel() == 0)
            QMetaObject::invokeMethod(outgoing, &QObject::deleteLater, Qt::QueuedConnection);
        else
            outgoing->deleteLater();
    }
    if (incoming) {
        incoming->setGeometry(rect());
        incoming->show();
        incoming->raise();
        // Set before activate(), so the activation handler already finds its screen as the active
        // one. m_transitioning is still set there, so a navigation from the handler waits its
        // turn.
        m_activeView = incoming;
        qCDebug(lcViewNavigator) << "active screen" << incoming->metaObject()->className() << "of" << m_stack.size();
        incoming->activate();
    }
    m_transitioning = false;
    Q_EMIT activeViewChanged(m_activeView);
    // After a slide no loop is running and the queue has to be restarted here; after an immediate
    // change the loop in drain() simply continues.
    if (!m_draining)
        drain();
}

void ViewNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_activeView && !m_transitioning)
        m_activeView->setGeometry(rect());
}

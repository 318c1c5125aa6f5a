/*
 * Times the start-up by printing monotonic clock readings to standard output. main() calls mark()
 * for its own steps, while an application-wide event filter looks for the paints of the first
 * screen and the signed-in home. Both routes stay silent when the variable is unset or empty.
 */
#include "app/StartupMarks.h"

#include "screens/HomeView.h"
#include "shell/ModuleShell.h"
#include "ui/frame/OvView.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Paint events reach child widgets too, so the parents are climbed up to the screen; a widget
// outside any screen gives null and does not use up the first mark.
OvView *screenOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *view = qobject_cast<OvView *>(o))
            return view;
    }
    return nullptr;
}

} // namespace

void StartupMarks::mark(const char *name)
{
    if (qEnvironmentVariableIsEmpty(VARIABLE))
        return;
    std::printf("%s %s %lld\n", PREFIX, name, static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
}

void StartupMarks::installIfAsked(QApplication &app)
{
    if (qEnvironmentVariableIsEmpty(VARIABLE))
        return;
    app.installEventFilter(new StartupMarks(&app));
}

bool StartupMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    OvView *screen = screenOf(watched);
    if (!screen)
        return false;
    if (!m_firstScreen) {
        m_firstScreen = true;
        markAfterThisPaint("first-screen", screen->metaObject()->className());
    }
    // Not an else: a single paint earns both marks when the first screen is already the signed-in
    // home.
    if (!m_signedInHome && qobject_cast<HomeView *>(screen) && ModuleShell::getInstance()->user()) {
        m_signedInHome = true;
        markAfterThisPaint("signed-in-home");
    }
    if (m_firstScreen && m_signedInHome)
        qApp->removeEventFilter(this);
    return false;
}

void StartupMarks::markAfterThisPaint(const QByteArray &name, const QByteArray &detail)
{
    QMetaObject::invokeMethod(
        this,
        [name, detail] {
            // The clock is read when the queued call runs; the filter itself runs before the
            // widget has painted.
            QByteArray line = QByteArray(PREFIX) + ' ' + name + ' ' + QByteArray::number(monotonicNs());
            if (!detail.isEmpty())
                line += ' ' + detail;
            line += '\n';
            std::fputs(line.constData(), stdout);
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
}

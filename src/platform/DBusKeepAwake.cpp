/*
 * Turns changes of the idle mode into asynchronous D-Bus calls and tracks their answers. The mode
 * says what is wanted, the cookie what the service has granted, and the pending flag that an
 * Inhibit is still unanswered. The answer handler compares the mode with the grant, which settles
 * any change made in between.
 */
#include "platform/DBusKeepAwake.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

// Info messages are below the critical threshold, so the log lines here appear only when logging
// rules enable the category.
Q_LOGGING_CATEGORY(lcDBusKeepAwake, "platform.DBusKeepAwake", QtCriticalMsg)

namespace {
QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(DBusKeepAwake::SERVICE, DBusKeepAwake::PATH, DBusKeepAwake::INTERFACE,
                                          method);
}
} // namespace

DBusKeepAwake::DBusKeepAwake(QObject *parent) : DBusKeepAwake(QDBusConnection::sessionBus(), parent) {}

DBusKeepAwake::DBusKeepAwake(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus) {}

DBusKeepAwake::~DBusKeepAwake()
{
    // The cookie, if held, is given back at once. The watcher for that call is a child of this
    // object and goes with it, so its answer is not reported.
    m_mode = IdleMode::Normal;
    uninhibit();
}

void DBusKeepAwake::setIdleMode(IdleMode mode)
{
    // Repeating the current mode sends nothing, so a refused Inhibit is tried again only after a
    // change to Normal and back.
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == IdleMode::KeepAwake)
        inhibit();
    else
        uninhibit();
}

void DBusKeepAwake::inhibit()
{
    // At most one inhibition is held or requested. If the mode goes to Normal and back to
    // KeepAwake before the answer, no second call is sent and the first cookie is simply kept.
    if (m_cookie || m_inhibitPending)
        return;
    if (!m_bus.isConnected()) {
        qCInfo(lcDBusKeepAwake) << "no session bus: the screen may dim while media plays";
        return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    const QString application =
        QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Orvelle") : QCoreApplication::applicationName();
    call << application << QStringLiteral("Playing media");
    // Set before the answer can arrive and cleared in the handler whether the call succeeded or
    // failed, so a later attempt is possible.
    m_inhibitPending = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_inhibitPending = false;
        const QDBusPendingReply<quint32> reply = *w;
        if (reply.isError()) {
            qCInfo(lcDBusKeepAwake) << "the screen-saver service refused to stay awake:" << reply.error().name();
        } else {
            m_cookie = reply.value();
            // Set back to normal while the answer was on its way.
            if (m_mode == IdleMode::Normal)
                uninhibit();
        }
        Q_EMIT serviceAnswered();
    });
}

void DBusKeepAwake::uninhibit()
{
    if (!m_cookie)
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << *m_cookie;
    // Forgotten as soon as it is copied into the message, so it is not released twice and a new
    // Inhibit may start before this answer. A failed release does not bring it back.
    m_cookie.reset();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (w->isError())
            qCInfo(lcDBusKeepAwake) << "the screen-saver service did not take the inhibition back:" << w->error().name();
        Q_EMIT serviceAnswered();
    });
}

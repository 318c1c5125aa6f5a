#pragma once

#include "platform/IKeepAwake.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

// Keeps the desktop awake through its screen-saver service (org.freedesktop.ScreenSaver):
// Inhibit while the mode is KeepAwake, UnInhibit with the cookie it gave when the mode goes
// back to Normal or this object goes away. The calls do not block: a mode set back before
// the Inhibit answer arrives releases the cookie as soon as it does. Without a session bus or
// the service, nothing is inhibited and a log line says so; the mode is kept all the same.
class DBusKeepAwake : public QObject, public IKeepAwake
{
    Q_OBJECT

public:
    static inline const QString SERVICE = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString PATH = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString INTERFACE = QStringLiteral("org.freedesktop.ScreenSaver");

    explicit DBusKeepAwake(QObject *parent = nullptr);
    // On another bus than the session bus (tests run a bus of their own).
    explicit DBusKeepAwake(const QDBusConnection &bus, QObject *parent = nullptr);
    ~DBusKeepAwake() override;

    void setIdleMode(IdleMode mode) override;
    IdleMode idleMode() const override { return m_mode; }

    // Whether the service holds an inhibition of ours now.
    bool isInhibited() const { return m_cookie.has_value(); }

Q_SIGNALS:
    // The service answered an Inhibit or UnInhibit (tests wait for it).
    void serviceAnswered();

private:
    void inhibit();
    void uninhibit();

    QDBusConnection m_bus;
    IdleMode m_mode = IdleMode::Normal;
    std::optional<quint32> m_cookie;
    bool m_inhibitPending = false;
};

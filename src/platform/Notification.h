#pragma once

#include <QString>
#include <QVariant>

// A message on the bus: a name, an optional body and an optional type text.
class Notification
{
public:
    explicit Notification(QString name, QVariant body = {}, QString type = {});

    const QString &getName() const { return m_name; }
    const QVariant &getBody() const { return m_body; }
    const QString &getType() const { return m_type; }

private:
    QString m_name;
    QVariant m_body;
    QString m_type;
};

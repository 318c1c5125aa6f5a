#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

// One media source of the signed-in user: its kind, the href of its root folder, its backup
// location and its display name. Read-only once built.
class MediaSourceVO
{
public:
    static const QString MY_LIBRARY;
    static const QString MY_COMPUTERS;
    static const QString FAMILY_LIBRARY;
    static const QString EXTERNAL_STORAGE;

    MediaSourceVO(QString id, QString uri, QString backupUri, QString name)
        : m_id(std::move(id)), m_uri(std::move(uri)), m_backupUri(std::move(backupUri)), m_name(std::move(name))
    {
    }

    QString id() const { return m_id; }
    QString uri() const { return m_uri; }
    QString backupUri() const { return m_backupUri; }
    QString name() const { return m_name; }

private:
    QString m_id;
    QString m_uri;
    QString m_backupUri;
    QString m_name;
};

using MediaSourceList = QList<std::shared_ptr<MediaSourceVO>>;

Q_DECLARE_METATYPE(std::shared_ptr<MediaSourceVO>)

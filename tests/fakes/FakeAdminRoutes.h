#pragma once

#include "fakes/FakeDevice.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The fake device's editing, sharing and administration routes, added to its route table:
// folders made, renamed, shared, deleted, copied and moved in the demo library; albums made,
// filled, ordered, given a cover and shared; details, tags and rotation; contacts, jobs and
// their logs, the user's and the server's preferences, album themes, advertisement pages,
// software and module updates, the backup service with a small backup tree, and disk space.
// Each route keeps what it was told, so that a later request sees the change.
//
//     FakeDevice device;
//     FakeAdminRoutes admin(&device);
class FakeAdminRoutes : public QObject
{
public:
    struct Contact
    {
        QString name;
        QString email;
    };
    struct Job
    {
        QString id;
        QString user;
        QString service;
        QString progress; // the job states "0" to "9"
        QStringList logCodes;
    };
    struct BackupNode
    {
        QString href;
        QString name;
        bool folder = false;
        QString scheduledOnline;
        QString scheduledUSB;
        QStringList children;
    };

    static inline const QString BACKUP_ROOT = FakeDevice::API + QStringLiteral("/backup/files/MyLibrary");

    explicit FakeAdminRoutes(FakeDevice *device);

    FakeDevice &device() { return *m_device; }

    QList<Contact> contacts(const QString &userName) const { return m_contacts.value(userName); }
    void addContact(const QString &userName, const Contact &contact) { m_contacts[userName].append(contact); }
    // The contact's href as the device names it.
    static QString contactHref(const QString &userName, const QString &email);

    // Adds a job and returns its href.
    QString addJob(const Job &job);
    const Job *job(const QString &href) const;
    static QString jobHref(const QString &id) { return FakeDevice::API + QStringLiteral("/jobs/") + id; }

    // The preference values by name, as last stored.
    QString userPreference(const QString &userName, const QString &name) const;
    QString serverPreference(const QString &name) const;

    // Availability answers of the backup storage classes: `available` and one error code
    // (0 for none).
    void setStorageAvailability(const QString &storageClass, bool available, int errorCode = 0);

    const BackupNode *backupNode(const QString &href) const;

    // The software update the device offers; empty: none.
    void setOfferedUpdate(const QString &fileName) { m_offeredUpdate = fileName; }
    QStringList adminCommands() const { return m_adminCommands; }
    QString lastDownloadToken() const { return m_lastToken; }

private:
    struct Preference
    {
        QString name;
        QString value;
        QString type;
        QString category;
    };

    void installFileRoutes();
    void installAlbumRoutes();
    void installContactRoutes();
    void installJobRoutes();
    void installPreferenceRoutes();
    void installThemeAndAdRoutes();
    void installUpdateRoutes();
    void installBackupRoutes();

    FakeHttpResponse createOrCopy(const QString &href, const XmlElement::Ptr &body);
    FakeHttpResponse addToAlbum(FakeAsset &album, const XmlElement::Ptr &body);
    FakeHttpResponse changeNode(FakeAsset &asset, const XmlElement::Ptr &body);
    void detach(const QString &href);
    XmlElement::Ptr jobElement(const Job &job) const;
    XmlElement::Ptr backupElement(const BackupNode &node) const;
    static XmlElement::Ptr preferencesElement(const QList<Preference> &preferences, const QString &category = {});
    static void storePreferences(QList<Preference> &store, const XmlElement::Ptr &body);

    FakeDevice *m_device;
    QHash<QString, QList<Contact>> m_contacts; // user name -> contacts
    QList<Job> m_jobs;
    int m_nextJob = 1;
    QHash<QString, QList<Preference>> m_userPreferences; // user name -> preferences
    QList<Preference> m_serverPreferences;
    QHash<QString, QString> m_sharing;  // folder href -> sharingWithDMA
    QHash<QString, QString> m_rotation; // photo href -> rotation
    QHash<QString, QString> m_tags;     // href -> tags text
    QHash<QString, std::pair<bool, int>> m_availability;
    QHash<QString, BackupNode> m_backup;
    QString m_offeredUpdate = QStringLiteral("firmware-4.1.bin");
    QString m_downloadedUpdate;
    QStringList m_adminCommands;
    QString m_lastToken;
    int m_nextToken = 1;
};

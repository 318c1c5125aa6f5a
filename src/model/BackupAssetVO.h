/*
 * Declares typed access to backup state that is kept entirely in the node's element; the class
 * adds no data members. Existence flags, scheduled operations and the source flag feed
 * getBackupStatus(), while the scheduled operations and the clock give the next backup dates. The
 * protected and tree-related overrides make sure that children and placeholder folders are backup
 * nodes as well.
 */
#pragma once

#include "model/AssetVO.h"

#include <QDateTime>

// A node of the backup tree: an asset that also carries its backup state on the online
// storage and on USB storage. Its children are backup nodes too, and none of them enters
// AssetCache. Its own fields send no change events.
class BackupAssetVO : public AssetVO
{
public:
    // BACKUP and DELETE have the same digits as their stored text, but NONE is stored as empty
    // text, never as "-1".
    static constexpr std::int32_t BACKUP = 0;
    static constexpr std::int32_t DELETE = 1;
    static constexpr std::int32_t NONE = -1;
    // The possible results of getBackupStatus().
    static inline const QString ARCHIVED = QStringLiteral("archived");
    static inline const QString WAITING_FOR_BACKUP = QStringLiteral("waitingForBackup");
    static inline const QString BACKED_UP_SYNCHRONIZED = QStringLiteral("backedUpSynchronized");
    static inline const QString WAITING_FOR_REMOVAL = QStringLiteral("waitingForRemoval");
    static inline const QString NOT_BACKED_UP = QStringLiteral("notBackedUp");

    static std::shared_ptr<BackupAssetVO> create(XmlElement::Ptr element = nullptr);
    // A new backup node over the element.
    static std::shared_ptr<BackupAssetVO> buildAssetVO(const XmlElement::Ptr &element) { return create(element); }
    BackupAssetVO(ConstructKey key, XmlElement::Ptr element) : AssetVO(key, std::move(element)) {}

    // "1" is a folder, anything else a document; written as "1" or "2".
    QString type() const override;
    // Lossy: only folder or document survives, whatever kind is passed in.
    void setType(const QString &value) override;
    // Held under "mtime" as raw text, with no conversion to a date.
    QString lastModified() const override { return getAttribute(u"mtime"); }
    void setLastModified(const QString &value) override { setAttribute(u"mtime", value); }
    // Overridden because a plain node reads "" here and drops writes.
    QString size() const override { return getAttribute(u"size"); }
    void setSize(const QString &value) override { setAttribute(u"size", value); }
    // Always "all": a merge from another backup node places its children as a page.
    QString mediaFilter() const override { return QStringLiteral("all"); }
    // Ignores writes, so no caller or merge can move the filter away from "all".
    void setMediaFilter(const QString &) override {}

    bool existsOnline() const;
    // Stored as "1" or "0"; any text but "1" reads as false.
    void setExistsOnline(bool v);
    bool existsUSB() const;
    void setExistsUSB(bool v);
    // True when "exists_fs" is "0" or empty.
    bool sourceMissing() const;
    // The attribute has the opposite sense: true writes "0", false writes "1".
    void setSourceMissing(bool v);
    std::int32_t scheduledOpOnline() const;
    // Takes BACKUP, DELETE or NONE; other values are ignored.
    void setScheduledOpOnline(std::int32_t v);
    std::int32_t scheduledOpUSB() const;
    void setScheduledOpUSB(std::int32_t v);
    // Stored as seconds since the epoch and returned in UTC; invalid when the text gives no number
    // or one out of range.
    QDateTime lastOnlineBackup() const;
    void setLastOnlineBackup(const QDateTime &v);
    QDateTime lastUSBBackup() const;
    void setLastUSBBackup(const QDateTime &v);

    // Context and native codes are separate attributes for each storage, and backup and restore
    // have their own sets, so setting one leaves the others alone.
    std::int32_t backupErrorContextOnline() const { return code(u"backup_context_status_code_online"); }
    void setBackupErrorContextOnline(std::int32_t v) { setCode(u"backup_context_status_code_online", v); }
    std::int32_t backupErrorNativeOnline() const { return code(u"backup_native_status_code_online"); }
    void setBackupErrorNativeOnline(std::int32_t v) { setCode(u"backup_native_status_code_online", v); }
    std::int32_t backupErrorContextUSB() const { return code(u"backup_context_status_code_usb"); }
    void setBackupErrorContextUSB(std::int32_t v) { setCode(u"backup_context_status_code_usb", v); }
    std::int32_t backupErrorNativeUSB() const { return code(u"backup_native_status_code_usb"); }
    void setBackupErrorNativeUSB(std::int32_t v) { setCode(u"backup_native_status_code_usb", v); }
    std::int32_t restoreErrorContextOnline() const { return code(u"restore_context_status_code_online"); }
    void setRestoreErrorContextOnline(std::int32_t v) { setCode(u"restore_context_status_code_online", v); }
    std::int32_t restoreErrorNativeOnline() const { return code(u"restore_native_status_code_online"); }
    void setRestoreErrorNativeOnline(std::int32_t v) { setCode(u"restore_native_status_code_online", v); }
    std::int32_t restoreErrorContextUSB() const { return code(u"restore_context_status_code_usb"); }
    void setRestoreErrorContextUSB(std::int32_t v) { setCode(u"restore_context_status_code_usb", v); }
    std::int32_t restoreErrorNativeUSB() const { return code(u"restore_native_status_code_usb"); }
    void setRestoreErrorNativeUSB(std::int32_t v) { setCode(u"restore_native_status_code_usb", v); }

    // Today at 04:00 before four in the morning, else the next day at 04:00; invalid when no
    // operation is scheduled.
    QDateTime nextOnlineBackup() const { return nextBackupFor(scheduledOpOnline()); }
    // Worked out from the clock at each call, so the answer moves to the next day once four
    // o'clock is reached.
    QDateTime nextUSBBackup() const { return nextBackupFor(scheduledOpUSB()); }
    // The later of the two storages' dates; one valid date is enough.
    QDateTime lastBackup() const;
    // The earlier of the two storages' dates, invalid when neither has an operation scheduled.
    QDateTime nextBackup() const;

    // Expects BackupJobVO::ONLINE or BackupJobVO::USB.
    QString getBackupStatus(std::int32_t storageClass) const;
    // Looks one level down only and returns null when nothing matches.
    AssetVO::Ptr childFromHRef(const QString &href) const;

    void addChildXML(const XmlElement::Ptr &element, bool caching) override;
    void updateVO(const AssetVO &other, std::int32_t start = -1) override;
    // Returns a node with its own element and its own children; this node's tree is not
    // rearranged.
    AssetVO::Ptr clone(bool deep = true) override;

protected:
    void newEmptyFolder() override;
    // AssetCache keeps one node per href, whereas clone() needs several backup nodes with the same
    // href to exist side by side.
    bool usesIdentityMap() const override { return false; }

private:
    std::int32_t code(QStringView attribute) const;
    // Written as decimal text, the form code() parses back.
    void setCode(QStringView attribute, std::int32_t value) { setAttribute(attribute, QString::number(value)); }
    static std::int32_t readOp(const QString &text);
    void writeOp(QStringView attribute, std::int32_t op);
    QDateTime readDate(QStringView attribute) const;
    void writeDate(QStringView attribute, const QDateTime &date);
    // Static because the result depends only on the operation and the current time; every
    // operation but NONE gives a date.
    static QDateTime nextBackupFor(std::int32_t op);
};

Q_DECLARE_METATYPE(std::shared_ptr<BackupAssetVO>)

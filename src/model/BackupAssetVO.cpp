/*
 * Translates a backup node's state between the text attributes of its element and typed values,
 * and derives status and dates from them on each call. The attributes are the only store, so a
 * setter's effect shows in the next status or date query. Merging runs the base merge first and
 * then copies the backup fields through the typed getters and setters; clone() is built on that
 * same merge.
 */
#include "model/BackupAssetVO.h"

#include "model/BackupJobVO.h"
#include "model/FieldRules.h"
#include "platform/Clock.h"
#include "platform/EcmaScript.h"

#include <cmath>

std::shared_ptr<BackupAssetVO> BackupAssetVO::create(XmlElement::Ptr element)
{
    return make<BackupAssetVO>(std::move(element), false);
}

QString BackupAssetVO::type() const
{
    return getAttribute(u"type") == u"1" ? FOLDER_TYPE : DOCUMENT_TYPE;
}

void BackupAssetVO::setType(const QString &value)
{
    // Every value other than FOLDER_TYPE is stored as "2", so setting an image type reads back as
    // a document.
    setAttribute(u"type", value == FOLDER_TYPE ? u"1" : u"2");
}

bool BackupAssetVO::existsOnline() const { return getAttribute(u"exists_online") == u"1"; }
void BackupAssetVO::setExistsOnline(bool v) { setAttribute(u"exists_online", v ? u"1" : u"0"); }
bool BackupAssetVO::existsUSB() const { return getAttribute(u"exists_usb") == u"1"; }
void BackupAssetVO::setExistsUSB(bool v) { setAttribute(u"exists_usb", v ? u"1" : u"0"); }

bool BackupAssetVO::sourceMissing() const
{
    const QString text = getAttribute(u"exists_fs");
    // A missing attribute reads as empty and so counts as a missing source; a new node starts that
    // way.
    return text.isEmpty() || text == u"0";
}

void BackupAssetVO::setSourceMissing(bool v)
{
    setAttribute(u"exists_fs", v ? u"0" : u"1");
}

std::int32_t BackupAssetVO::readOp(const QString &text)
{
    // Two codes map to each operation but writeOp() knows only one of them: a "3" is read as
    // BACKUP and written back as "0".
    if (text == u"0" || text == u"3")
        return BACKUP;
    if (text == u"1" || text == u"4")
        return DELETE;
    return NONE;
}

void BackupAssetVO::writeOp(QStringView attribute, std::int32_t op)
{
    // NONE is stored as empty text, which readOp() turns back into NONE. A value outside the three
    // constants leaves the attribute untouched.
    if (op == NONE)
        setAttribute(attribute, u"");
    else if (op == BACKUP)
        setAttribute(attribute, u"0");
    else if (op == DELETE)
        setAttribute(attribute, u"1");
}

std::int32_t BackupAssetVO::scheduledOpOnline() const { return readOp(getAttribute(u"scheduled_storage_operation_online")); }
void BackupAssetVO::setScheduledOpOnline(std::int32_t v) { writeOp(u"scheduled_storage_operation_online", v); }
std::int32_t BackupAssetVO::scheduledOpUSB() const { return readOp(getAttribute(u"scheduled_storage_operation_usb")); }
void BackupAssetVO::setScheduledOpUSB(std::int32_t v) { writeOp(u"scheduled_storage_operation_usb", v); }

QDateTime BackupAssetVO::readDate(QStringView attribute) const
{
    const double seconds = FieldRules::integerPrefix(getAttribute(attribute));
    // The range test must come before the cast, since converting NaN or a huge double to qint64 is
    // undefined. The limit of 8.64e12 seconds becomes 8.64e15 ms, which fits in 64 bits.
    if (std::isnan(seconds) || std::abs(seconds) > 8.64e12)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds) * 1000, Qt::UTC);
}

void BackupAssetVO::writeDate(QStringView attribute, const QDateTime &date)
{
    // The division is done in double, so 1500 ms becomes 1.5 seconds and not 1.
    setAttribute(attribute, date.isValid() ? FieldRules::numberText(double(date.toMSecsSinceEpoch()) / 1000)
                                           : QStringLiteral("NaN"));
}

QDateTime BackupAssetVO::lastOnlineBackup() const { return readDate(u"last_backup_date_online"); }
void BackupAssetVO::setLastOnlineBackup(const QDateTime &v) { writeDate(u"last_backup_date_online", v); }
QDateTime BackupAssetVO::lastUSBBackup() const { return readDate(u"last_backup_date_usb"); }
void BackupAssetVO::setLastUSBBackup(const QDateTime &v) { writeDate(u"last_backup_date_usb", v); }

std::int32_t BackupAssetVO::code(QStringView attribute) const
{
    return EcmaScript::parseIntToInt32(getAttribute(attribute));
}

QDateTime BackupAssetVO::nextBackupFor(std::int32_t op)
{
    if (op == NONE)
        return QDateTime();
    QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis()).toLocalTime();
    // The hour is tested before the time is overwritten with 04:00. At 03:59 the day stays; at
    // exactly 04:00 it moves on to tomorrow.
    if (now.time().hour() >= 4)
        now = now.addSecs(24 * 3600);
    now.setTime(QTime(4, 0));
    return now;
}

QDateTime BackupAssetVO::lastBackup() const
{
    const QDateTime online = lastOnlineBackup();
    const QDateTime usb = lastUSBBackup();
    // A comparison with an invalid date is false.
    if (!usb.isValid() || (online.isValid() && online > usb))
        return online;
    return usb;
}

QDateTime BackupAssetVO::nextBackup() const
{
    const QDateTime online = nextOnlineBackup();
    const QDateTime usb = nextUSBBackup();
    // The earlier date wins. When both storages have an operation scheduled, both dates normally
    // are the same 04:00, and USB's is returned.
    if (!usb.isValid() || (online.isValid() && online < usb))
        return online;
    return usb;
}

QString BackupAssetVO::getBackupStatus(std::int32_t storageClass) const
{
    bool exists = false;
    // These starting values stay for a storage class that is neither ONLINE nor USB, which
    // therefore reads WAITING_FOR_BACKUP.
    std::int32_t op = BACKUP;
    if (storageClass == BackupJobVO::ONLINE) {
        exists = existsOnline();
        op = scheduledOpOnline();
    } else if (storageClass == BackupJobVO::USB) {
        exists = existsUSB();
        op = scheduledOpUSB();
    }
    if (exists) {
        // The order matters: a scheduled removal is reported even when the source is gone. With
        // the source present, a stored copy is synchronized only while BACKUP is scheduled; with
        // NONE it reads as archived.
        if (op == DELETE)
            return WAITING_FOR_REMOVAL;
        if (sourceMissing())
            return ARCHIVED;
        return op == BACKUP ? BACKED_UP_SYNCHRONIZED : ARCHIVED;
    }
    // With no stored copy there is nothing to remove, so DELETE gives the same answer as NONE.
    return op == BACKUP ? WAITING_FOR_BACKUP : NOT_BACKED_UP;
}

AssetVO::Ptr BackupAssetVO::childFromHRef(const QString &href) const
{
    // Only direct children are searched, before the sub-folders. Slots whose page is not loaded
    // yet are null and must be skipped.
    for (const Ptr &child : getchildren()->storedItems()) {
        if (child && child->href() == href)
            return child;
    }
    for (const Ptr &folder : folders()->storedItems()) {
        if (folder && folder->href() == href)
            return folder;
    }
    return nullptr;
}

void BackupAssetVO::addChildXML(const XmlElement::Ptr &element, bool)
{
    // The caching argument is ignored because create() always turns caching off. The child is
    // added uncounted.
    if (element)
        addChild(create(element), false);
}

void BackupAssetVO::newEmptyFolder()
{
    auto placeholder = create();
    // A new node would read as a document, so the type has to be written for the placeholder to
    // count as a folder.
    placeholder->setType(FOLDER_TYPE);
    folderList().append(placeholder);
}

void BackupAssetVO::updateVO(const AssetVO &other, std::int32_t start)
{
    AssetVO::updateVO(other, start);
    const auto *backup = dynamic_cast<const BackupAssetVO *>(&other);
    if (!backup)
        return;
    // Copying through the typed accessors also normalizes the text: an absent "exists_online"
    // arrives as "0", and an operation "4" as "1".
    setLastOnlineBackup(backup->lastOnlineBackup());
    setLastUSBBackup(backup->lastUSBBackup());
    setScheduledOpUSB(backup->scheduledOpUSB());
    setScheduledOpOnline(backup->scheduledOpOnline());
    setSourceMissing(backup->sourceMissing());
    setExistsOnline(backup->existsOnline());
    setExistsUSB(backup->existsUSB());
    setSize(backup->size());
    setBackupErrorContextOnline(backup->backupErrorContextOnline());
    setBackupErrorNativeOnline(backup->backupErrorNativeOnline());
    setBackupErrorContextUSB(backup->backupErrorContextUSB());
    setBackupErrorNativeUSB(backup->backupErrorNativeUSB());
}

AssetVO::Ptr BackupAssetVO::clone(bool)
{
    // Merged from a detached twin over a copy of the element, not from this node: a merge
    // places the other node's children under the merged one, and this node's children must
    // stay where they are.
    const XmlElement::Ptr xml = getXML();
    // The deep copy gives the twin its own element, so nothing done to the twin or the result
    // writes into this node's XML.
    const auto twin = create(xml ? xml->deepCopy() : nullptr);
    auto copy = create();
    copy->updateVO(*twin);
    copy->setName(name());
    return copy;
}

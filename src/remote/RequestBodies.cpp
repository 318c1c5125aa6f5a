/*
 * Forms request bodies and paths from the records passed in and keeps no state between calls.
 * Asset bodies start from withChildren or withoutChildren, which return null for an entry that has
 * no element; the list builders skip such entries, so one of them never spoils a whole request.
 * Paths depend on whether an asset, or the parent it lies in, is an album. The caller gets a new
 * tree to send, and userPreferences is the one builder that also writes to the records it is
 * given.
 */
#include "remote/RequestBodies.h"

#include "model/AlbumVO.h"
#include "model/BackupAssetVO.h"
#include "model/BackupJobVO.h"
#include "model/FolderVO.h"
#include "model/PreferenceVO.h"
#include "remote/MarvossRemoteStub.h"

namespace {

// The asset must not be null, which downloadPath checks first. A missing parent is fine, since a
// dynamic_cast of null gives null.
bool isOrInAlbum(const IMarvoss::AssetPtr &asset)
{
    return dynamic_cast<const AlbumVO *>(asset.get()) || dynamic_cast<const AlbumVO *>(asset->parent().get());
}

} // namespace

XmlElement::Ptr RequestBodies::withChildren(const IMarvoss::AssetPtr &asset)
{
    const XmlElement::Ptr xml = asset ? asset->getXML() : nullptr;
    return xml ? xml->deepCopy() : nullptr;
}

XmlElement::Ptr RequestBodies::withoutChildren(const IMarvoss::AssetPtr &asset)
{
    if (!asset)
        return nullptr;
    // No deep copy is needed on this path, because the element comes from the clone and not from
    // the record.
    if (const IMarvoss::AssetPtr copy = asset->clone(false)) {
        if (const XmlElement::Ptr xml = copy->getXML())
            return xml;
    }
    // A node of no known kind has no clone: its element without the children stands in.
    XmlElement::Ptr xml = withChildren(asset);
    // This removal works on the deep copy made by withChildren, so the record keeps its own
    // children.
    if (xml)
        xml->removeChildrenNamed(u"file");
    return xml;
}

XmlElement::Ptr RequestBodies::files(const IMarvoss::Assets &assets, bool children)
{
    XmlElement::Ptr files = XmlElement::create(u"files");
    for (const IMarvoss::AssetPtr &asset : assets) {
        if (const XmlElement::Ptr e = children ? withChildren(asset) : withoutChildren(asset))
            files->appendChild(e);
    }
    return files;
}

QString RequestBodies::trashPath(const IMarvoss::Assets &assets)
{
    for (const IMarvoss::AssetPtr &asset : assets) {
        if (!asset)
            continue;
        // The first asset with an album as its parent decides for the whole list. With a song in a
        // folder, then one in the album /a/1, then one in /a/2, the result is /a/1/trash. An album
        // that is itself in the list does not count as lying in one.
        if (const IMarvoss::AssetPtr parent = asset->parent(); dynamic_cast<const AlbumVO *>(parent.get()))
            return parent->href() + QStringLiteral("/trash");
    }
    return MarvossRemoteStub::BATCH_DELETE_FILES_URI;
}

QString RequestBodies::downloadPath(const IMarvoss::Assets &assets)
{
    // One album asset anywhere in the list is enough to switch the whole download to the album
    // path; an empty list gets the file path.
    for (const IMarvoss::AssetPtr &asset : assets) {
        if (asset && isOrInAlbum(asset))
            return MarvossRemoteStub::MULTI_ALBUM_FILE_OR_ALBUM_DOWNLOAD_URI;
    }
    return MarvossRemoteStub::MULTI_FILE_OR_FOLDER_DOWNLOAD_URI;
}

QList<XmlElement::Ptr> RequestBodies::albumAdditions(const IMarvoss::Assets &assets)
{
    QList<XmlElement::Ptr> bodies;
    // Made only when the first asset that is not a folder turns up, so a list of folders alone
    // adds no empty body. For folder F1, song S1, folder F2 and song S2 the bodies are F1, F2 and
    // one element holding S1 and S2.
    XmlElement::Ptr others;
    for (const IMarvoss::AssetPtr &asset : assets) {
        const XmlElement::Ptr e = withChildren(asset);
        if (!e)
            continue;
        if (dynamic_cast<const FolderVO *>(asset.get())) {
            bodies.append(e);
            continue;
        }
        if (!others)
            others = XmlElement::create(u"files");
        others->appendChild(e);
    }
    if (others)
        bodies.append(others);
    return bodies;
}

XmlElement::Ptr RequestBodies::albumOrder(const AlbumVO &album, const IMarvoss::Assets &assets, qint32 index)
{
    const std::shared_ptr<AssetList> &children = album.getchildren();
    const qsizetype length = children ? children->size() : 0;
    // This check must come before the anchor is read: with a length of 0 the fallback position
    // length - 1 would be -1.
    if (length == 0 || index < 0)
        return nullptr;
    // With 3 children, index 1 anchors before child 1, while index 3 or more anchors after child
    // 2, the last one.
    const bool after = index > length - 1;
    const IMarvoss::AssetPtr anchor = children->at(after ? length - 1 : index);
    if (!anchor)
        return nullptr;
    XmlElement::Ptr body = XmlElement::create(u"files");
    body->setAttribute(after ? u"orderAfterHref" : u"orderBeforeHref", anchor->href());
    for (const IMarvoss::AssetPtr &asset : assets) {
        if (const XmlElement::Ptr e = withChildren(asset))
            body->appendChild(e);
    }
    return body;
}

XmlElement::Ptr RequestBodies::backupJob(const BackupJobVO &job)
{
    XmlElement::Ptr request = XmlElement::create(u"jobRequest");
    request->setAttribute(u"task", job.m_jobType == BackupJobVO::BACKUP ? u"0" : u"1");
    request->setAttribute(u"target", job.m_storageClass == BackupJobVO::ONLINE ? u"online" : u"usb");
    XmlElement::Ptr files = XmlElement::create(u"files");
    // A null list and an empty one differ here: a backup without a list asks for everything, while
    // an empty list sends a files element with no entries and no selectAll.
    if (job.m_jobType == BackupJobVO::BACKUP && !job.m_assets) {
        files->setAttribute(u"selectAll", u"true");
    } else if (job.m_assets) {
        for (const std::shared_ptr<BackupAssetVO> &asset : *job.m_assets) {
            if (!asset)
                continue;
            XmlElement::Ptr file = XmlElement::create(u"file");
            file->setAttribute(u"href", asset->href());
            files->appendChild(file);
        }
    }
    request->appendChild(files);
    return request;
}

XmlElement::Ptr RequestBodies::backupSchedule(const BackupJobVO &job)
{
    // Unlike backupJob, which sends every type other than BACKUP as 1, this leaves the operation
    // empty for a type that is neither BACKUP nor DELETE.
    QString op;
    if (job.m_jobType == BackupJobVO::BACKUP)
        op = QStringLiteral("0");
    else if (job.m_jobType == BackupJobVO::DELETE)
        op = QStringLiteral("1");
    else
        op = QStringLiteral("");
    XmlElement::Ptr file = XmlElement::create(u"file");
    // The storage class picks the attribute's name and the operation is its value, so one body
    // schedules for one storage class.
    file->setAttribute(job.m_storageClass == BackupJobVO::ONLINE ? u"scheduled_storage_operation_online"
                                                                 : u"scheduled_storage_operation_usb",
                       op);
    return file;
}

XmlElement::Ptr RequestBodies::userPreferences(const IMarvoss::PreferencePairs &pairs)
{
    XmlElement::Ptr preferences = XmlElement::create(u"preferences");
    for (const auto &[preference, value] : pairs) {
        if (!preference)
            continue;
        // The value must be set before getXML is read, or the body would carry the old one. It
        // stays in the record whatever becomes of the request.
        preference->setValue(value);
        if (const XmlElement::Ptr xml = preference->getXML())
            preferences->appendChild(xml->deepCopy());
    }
    return preferences;
}

XmlElement::Ptr RequestBodies::serverPreferences(const IMarvoss::PreferencePairs &pairs)
{
    XmlElement::Ptr preferences = XmlElement::create(u"preferences");
    for (const auto &[preference, value] : pairs) {
        const XmlElement::Ptr xml = preference ? preference->getXML() : nullptr;
        if (!xml)
            continue;
        // The new value goes on the copy alone, so a failed request leaves nothing to undo in the
        // record.
        XmlElement::Ptr copy = xml->deepCopy();
        copy->setAttribute(u"value", value);
        preferences->appendChild(copy);
    }
    return preferences;
}

QString RequestBodies::serverPreferencesPath(const QString &serverConfigURI, const IMarvoss::PreferencePairs &pairs)
{
    QString path = serverConfigURI + MarvossRemoteStub::PREFERENCES;
    if (!pairs.isEmpty()) {
        // The last pair alone names the category in the path, whatever categories the earlier
        // pairs have.
        const IMarvoss::PreferencePtr &last = pairs.last().first;
        path += u'/' + RemoteStubBase::encodePathSegment(last ? last->categoryID() : QString());
    }
    return path;
}

/*
 * Keeps a folder's own fields in its element's attributes and spreads its DMA sharing value down
 * the folder tree. The spreading happens inside setSharingWithDMA, which calls itself on the
 * sub-folders, so updateVO triggers it too when the merged value differs.
 */
#include "model/FolderVO.h"

#include "model/FieldRules.h"

std::shared_ptr<FolderVO> FolderVO::create(XmlElement::Ptr element, bool caching)
{
    return make<FolderVO>(std::move(element), caching);
}

QString FolderVO::lastModified() const { return getAttribute(u"mtime"); }
void FolderVO::setLastModified(const QString &value) { setTextField(u"mtime", u"lastModified", value); }
QString FolderVO::sharingWithDMA() const { return getAttribute(u"sharingWithDMA"); }
QString FolderVO::mountPath() const { return getAttribute(u"deviceHref"); }
void FolderVO::setMountPath(const QString &value) { setTextField(u"deviceHref", u"mountPath", value); }
bool FolderVO::isMainStorage() const { return FieldRules::toolboxBoolean(getAttribute(u"isCoreMount")); }

void FolderVO::setIsMainStorage(bool value)
{
    // Compares the flag's meaning, so a stored "1" is not rewritten as "true".
    const bool old = isMainStorage();
    if (old == value)
        return;
    setAttribute(u"isCoreMount", FieldRules::booleanText(value));
    notifyPropertyChange(u"isMainStorage", old, value);
}

void FolderVO::setSharingWithDMA(const QString &value)
{
    // An unchanged value stops here, and the folders below are not visited.
    if (!setTextField(u"sharingWithDMA", u"sharingWithDMA", value))
        return;
    // With "true" set here, children get "inherited" and pass that same text on to their own
    // children; "false" goes down unchanged at each level.
    const QString inherited = value == u"true" ? DMA_SHARE_INHERITED : value;
    // A copy: a sub-folder's own push-down must not disturb this walk.
    const std::vector<Ptr> subFolders = folders()->storedItems();
    for (const Ptr &folder : subFolders) {
        // Entries that are not folders are skipped.
        if (auto sub = std::dynamic_pointer_cast<FolderVO>(folder))
            sub->setSharingWithDMA(inherited);
    }
}

bool FolderVO::isDMAShared() const
{
    const QString s = sharingWithDMA();
    return s == u"true" || s == DMA_SHARE_INHERITED;
}

bool FolderVO::isDMAShareInherited() const
{
    return sharingWithDMA() == DMA_SHARE_INHERITED;
}

void FolderVO::updateVO(const AssetVO &other, std::int32_t start)
{
    AssetVO::updateVO(other, start);
    // Another kind of asset contributes just the base fields merged above.
    if (const auto *folder = dynamic_cast<const FolderVO *>(&other)) {
        // Goes through the setter, so a changed value also reaches this folder's present
        // sub-folders.
        setSharingWithDMA(folder->sharingWithDMA());
        setLastModified(folder->lastModified());
        setMountPath(folder->mountPath());
        setIsMainStorage(folder->isMainStorage());
    }
}

// Any bytes through the XML parser and every builder of records over the parsed tree: the
// asset tree with the identity map (built twice, the second time as a page), the records of
// the sign-in road and of the configuration, albums, backups, themes, ads, storage devices,
// jobs and logs. Nothing may crash, hang or leak, and a serialised tree must parse again.
#include "model/AlbumVO.h"
#include "model/AssetCache.h"
#include "model/BackupAssetVO.h"
#include "model/ClientConfigVO.h"
#include "model/JobVO.h"
#include "model/LogVO.h"
#include "model/MarvossSessionVO.h"
#include "model/SearchResultsVO.h"
#include "model/ServerConfigVO.h"
#include "model/UserVO.h"
#include "platform/XmlElement.h"
#include "remote/ToolBox.h"

#include <cstdint>
#include <cstdlib>

namespace {

void exerciseNode(const AssetVO::Ptr &node)
{
    if (!node)
        return;
    node->getAllLoadedChildren();
    node->isPhotoCollection();
    node->isMultiMediaCollection();
    node->findChildByHref(QStringLiteral("/x"), true);
    node->firstUnloadedChildIndex(0, 50);
    ToolBox::isExternalStorageChild(*node);
    ToolBox::buildContentsLabel(*node);
    if (const AssetVO::Ptr copy = node->clone())
        copy->getXML();
    node->clone(false);
    node->getXML();
    node->invalidateDescendants();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const XmlElement::Ptr root = XmlElement::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!root)
        return 0;

    const QString written = root->toXmlString();
    if (!XmlElement::parse(written.toUtf8()))
        std::abort(); // whatever parses must serialise to something that parses

    // The asset tree: a first reply, the same reply again as a page, and one without the cache.
    const AssetVO::Ptr node = ToolBox::buildAssetVO(root->deepCopy(), 0, true);
    const AssetVO::Ptr merged = ToolBox::buildAssetVO(root->deepCopy(), std::int32_t(size % 7), true);
    exerciseNode(node);
    exerciseNode(merged);
    exerciseNode(ToolBox::buildAssetVO(root->deepCopy(), 0, false));
    const auto assets = ToolBox::buildAssets(root->deepCopy()->childrenNamed(u"file"));
    SearchResultsVO results(assets->toVector());
    results.filterAssetsByType(AssetVO::IMAGE_TYPE);
    results.setQuery(QStringLiteral("q"));
    results.initAssets();
    results.clearAssets();
    AssetCache::instance().addAsset(node, true);
    if (node)
        node->dispose();

    const auto album = AlbumVO::create(root->deepCopy(), false);
    album->getXML();
    album->updateVO(*AlbumVO::create(root->deepCopy(), false));
    album->getXML();

    const auto backup = BackupAssetVO::create(root->deepCopy());
    backup->getBackupStatus(1);
    backup->getBackupStatus(2);
    backup->lastBackup();
    backup->clone();

    // Records of the sign-in road and of the configuration.
    UserVO user(root->deepCopy());
    for (const auto &preference : user.userPreferences()) {
        preference->validate(QStringLiteral("abc"));
        preference->validate(QStringLiteral("42"));
        preference->validate(QStringLiteral("01/02/2012"));
        preference->weight();
    }
    user.clone();
    MarvossSessionVO session(root);
    session.id();
    ClientConfigVO config(root->deepCopy());
    config.pollingInterval();
    for (const auto &service : config.servicesOrdered())
        service->targetModules();
    ServerConfigVO server(root->deepCopy());
    ServerConfigVO(XmlElement::create(u"serverConfig")).updateVO(server);

    // The other builders.
    ToolBox::buildThemes(root, QStringLiteral("en_US"));
    ToolBox::buildTheme(root, QStringLiteral("en_US"));
    ToolBox::buildAd(root);
    ToolBox::buildStorageDevices(root);
    ToolBox::buildContacts(root->childrenNamed(u"contact"));
    ToolBox::buildMarvossErrors(root);
    for (const auto &job : ToolBox::buildJobs(root->childrenNamed(u"job"))) {
        job->terminated();
        job->setState(JobVO::CANCEL_PENDING);
        job->resetState();
        job->statusLocalized();
    }
    for (const auto &line : ToolBox::buildLogs(root->childrenNamed(u"log")))
        line->timestamp();

    AssetCache::instance().dispose();
    return 0;
}

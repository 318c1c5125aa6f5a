/*
 * Turns the reply of a copy request into nodes and hands them to the success callback with the
 * target folder and the source list. The reply is read first, then the held values are copied to
 * locals, so dispose() can empty the members without touching what the callback sees.
 */
#include "remote/CopyAssetsResponder.h"

#include "model/FolderVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCopyAssetsResponder, "common.remote.CopyAssetsResponder", QtCriticalMsg)

CopyAssetsResponder::CopyAssetsResponder(IMarvoss::FolderPtr target, IMarvoss::Assets assets, SuccessCallback success,
                                         FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_target(std::move(target)), m_assets(std::move(assets))
{
}

IMarvoss::Assets CopyAssetsResponder::buildCopies(const XmlElement::Ptr &document)
{
    // Held by name so that the list lives while nodes, which may refer into it, is copied out.
    const std::shared_ptr<AssetList> built = ToolBox::buildAssets(document->childrenNamed(u"file"));
    const std::vector<IMarvoss::AssetPtr> &nodes = built->storedItems();
    return IMarvoss::Assets(nodes.begin(), nodes.end());
}

void CopyAssetsResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::Assets copies = buildCopies(document);
    const IMarvoss::FolderPtr target = m_target;
    const IMarvoss::Assets assets = m_assets;
    succeed(target, assets, copies);
}

void CopyAssetsResponder::dispose()
{
    m_target.reset();
    m_assets.clear();
    MarvossResponder::dispose();
}

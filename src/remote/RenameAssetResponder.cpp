/*
 * Builds a detached node from the rename reply and passes it on after the node that was renamed,
 * or takes the fault path when the root yields none.
 */
#include "remote/RenameAssetResponder.h"

#include "model/AssetVO.h"
#include "remote/ToolBox.h"

RenameAssetResponder::RenameAssetResponder(IMarvoss::AssetPtr asset, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_asset(std::move(asset))
{
}

void RenameAssetResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::AssetPtr renamed = ToolBox::buildAssetVO(document, 0, false);
    if (!renamed) {
        onFault(unreadableReplyErrors());
        return;
    }
    // The local copy stays valid even if dispose() resets m_asset while the callback runs.
    const IMarvoss::AssetPtr asset = m_asset;
    succeed(asset, renamed);
}

void RenameAssetResponder::dispose()
{
    m_asset.reset();
    MarvossResponder::dispose();
}

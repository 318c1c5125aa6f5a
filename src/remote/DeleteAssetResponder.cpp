/*
 * Keeps a node until its request is answered, then hands it to the success callback without
 * reading the reply.
 */
#include "remote/DeleteAssetResponder.h"

DeleteAssetResponder::DeleteAssetResponder(IMarvoss::AssetPtr asset, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_asset(std::move(asset))
{
}

void DeleteAssetResponder::onSuccess(const XmlElement::Ptr &)
{
    const IMarvoss::AssetPtr asset = m_asset;
    succeed(asset);
}

void DeleteAssetResponder::dispose()
{
    // Gives up this responder's share of the node.
    m_asset.reset();
    MarvossResponder::dispose();
}

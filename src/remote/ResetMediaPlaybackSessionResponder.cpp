/*
 * Answers both outcomes with the node the request was sent for; the reply document is not read, so
 * its content cannot turn a success into a fault.
 */
#include "remote/ResetMediaPlaybackSessionResponder.h"

#include "model/MultimediaAssetVO.h"

ResetMediaPlaybackSessionResponder::ResetMediaPlaybackSessionResponder(std::shared_ptr<MultimediaAssetVO> asset, SuccessCallback success,
                                                                       FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_asset(std::move(asset))
{
}

void ResetMediaPlaybackSessionResponder::onSuccess(const XmlElement::Ptr &)
{
    // Held locally so that the callback's argument outlives a dispose() made during the call.
    const std::shared_ptr<MultimediaAssetVO> asset = m_asset;
    succeed(asset);
}

void ResetMediaPlaybackSessionResponder::onFault(const MarvossErrors &errors)
{
    const std::shared_ptr<MultimediaAssetVO> asset = m_asset;
    fail(errors, asset);
}

void ResetMediaPlaybackSessionResponder::dispose()
{
    m_asset.reset();
    MarvossResponder::dispose();
}

/*
 * Accepts a saved-position reply only when its root builds a multimedia node, then passes on the
 * node sent, the rebuilt one and the position. A bad reply goes through this class's own onFault,
 * so the caller gets the node and position back just as with any other fault.
 */
#include "remote/SaveMediaPlaybackSessionResponder.h"

#include "model/MultimediaAssetVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSaveMediaPlaybackSessionResponder, "common.remote.SaveMediaPlaybackSessionResponder", QtCriticalMsg)

SaveMediaPlaybackSessionResponder::SaveMediaPlaybackSessionResponder(std::shared_ptr<MultimediaAssetVO> asset,
                                                                     double position, SuccessCallback success,
                                                                     FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_asset(std::move(asset)), m_position(position)
{
}

void SaveMediaPlaybackSessionResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The cast passes null through, so the one check below covers both a root that builds nothing
    // and a node of another kind.
    auto rebuilt = std::dynamic_pointer_cast<MultimediaAssetVO>(ToolBox::buildAssetVO(document));
    if (!rebuilt) {
        qCWarning(lcSaveMediaPlaybackSessionResponder) << "saved-position reply is no song or video";
        onFault(unreadableReplyErrors());
        return;
    }
    const std::shared_ptr<MultimediaAssetVO> asset = m_asset;
    succeed(asset, rebuilt, m_position);
}

void SaveMediaPlaybackSessionResponder::onFault(const MarvossErrors &errors)
{
    const std::shared_ptr<MultimediaAssetVO> asset = m_asset;
    fail(errors, asset, m_position);
}

void SaveMediaPlaybackSessionResponder::dispose()
{
    m_asset.reset();
    MarvossResponder::dispose();
}

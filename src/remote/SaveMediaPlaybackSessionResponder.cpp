#include "remote/SaveMediaPlaybackSessionResponder.h"

#include "model/MultimediaAssetVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSaveMediaPlaybackSessionResponder, "common.remote.SaveMediaPlaybackSessionResponder", QtCriticalMsg)

SaveMediaPlaybackSessionResponder::SaveMediaPlaybackSessionResponder(std::shared_ptr<MultimediaAssetVO> asset, double position,
                                                                     RequestOwner owner, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_asset(std::move(asset)), m_position(position),
      m_owner(std::move(owner))
{
}

void SaveMediaPlaybackSessionResponder::onSuccess(const XmlElement::Ptr &document)
{
    if (!m_owner.isSignedIn()) {
        qCDebug(lcSaveMediaPlaybackSessionResponder) << "saved position for a user no longer signed in dropped";
        release();
        dispose();
        return;
    }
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

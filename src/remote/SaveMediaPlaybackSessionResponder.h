#pragma once

#include "remote/MarvossResponder.h"

// A stored playback position: the song or video sent, the shared node rebuilt from the reply
// root and the position; a reply that is no song or video is an unreadable reply. A failure
// gives the errors, the node and the position.
class SaveMediaPlaybackSessionResponder final
    : public MarvossResponder<IMarvoss::PositionSaved, IMarvoss::PositionFault>
{
public:
    SaveMediaPlaybackSessionResponder(std::shared_ptr<MultimediaAssetVO> asset, double position,
                                      SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    std::shared_ptr<MultimediaAssetVO> m_asset;
    double m_position;
};

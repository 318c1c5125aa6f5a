#pragma once

#include "remote/MarvossResponder.h"

// A deleted playback position: the song or video back, whatever the reply holds (an empty
// reply included); a failure gives the errors and the node.
class ResetMediaPlaybackSessionResponder final
    : public MarvossResponder<IMarvoss::Callback<const std::shared_ptr<MultimediaAssetVO> &>,
                              IMarvoss::Callback<const MarvossErrors &, const std::shared_ptr<MultimediaAssetVO> &>>
{
public:
    ResetMediaPlaybackSessionResponder(std::shared_ptr<MultimediaAssetVO> asset, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool requiresDocument() const override { return false; }

private:
    std::shared_ptr<MultimediaAssetVO> m_asset;
};

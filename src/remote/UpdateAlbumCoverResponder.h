#pragma once

#include "remote/MarvossResponder.h"

// Gives the album the cover the device now names (the reply root's `href`), then hands the
// album back.
class UpdateAlbumCoverResponder final : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AlbumPtr &>>
{
public:
    UpdateAlbumCoverResponder(IMarvoss::AlbumPtr album, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::AlbumPtr m_album;
};

#pragma once

#include "remote/MarvossResponder.h"

// One request of an album addition: the album and the reply document, or the errors.
class AddAssetsToAlbumResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AlbumPtr &, const XmlElement::Ptr &>>
{
public:
    AddAssetsToAlbumResponder(IMarvoss::AlbumPtr album, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::AlbumPtr m_album;
};

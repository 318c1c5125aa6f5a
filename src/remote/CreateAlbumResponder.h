#pragma once

#include "remote/MarvossResponder.h"

// The album as the device made it, built from the reply root outside the identity map (the
// albums proxy merges it), or none when the root does not read as an album; handed back with
// the album that was sent. A failure gives the album and the errors.
class CreateAlbumResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AlbumPtr &, const IMarvoss::AlbumPtr &>,
                              IMarvoss::Callback<const IMarvoss::AlbumPtr &, const MarvossErrors &>>
{
public:
    CreateAlbumResponder(IMarvoss::AlbumPtr album, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::AlbumPtr m_album;
};

/*
 * Writes the reply's cover href into the album held since construction and passes that same record
 * to the success callback.
 */
#include "remote/UpdateAlbumCoverResponder.h"

#include "model/AlbumVO.h"

UpdateAlbumCoverResponder::UpdateAlbumCoverResponder(IMarvoss::AlbumPtr album, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_album(std::move(album))
{
}

void UpdateAlbumCoverResponder::onSuccess(const XmlElement::Ptr &document)
{
    // This local reference keeps the album usable through succeed even if dispose resets the
    // member meanwhile.
    const IMarvoss::AlbumPtr album = m_album;
    if (album)
        album->setAlbumCover(document->attribute(u"href"));
    succeed(album);
}

void UpdateAlbumCoverResponder::dispose()
{
    m_album.reset();
    MarvossResponder::dispose();
}

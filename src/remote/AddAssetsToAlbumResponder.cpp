/*
 * Answers one album request by handing the kept album and the unread reply document to the success
 * callback.
 */
#include "remote/AddAssetsToAlbumResponder.h"

#include "model/AlbumVO.h"

AddAssetsToAlbumResponder::AddAssetsToAlbumResponder(IMarvoss::AlbumPtr album, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_album(std::move(album))
{
}

void AddAssetsToAlbumResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The callback takes a reference, so it gets a local copy that outlasts dispose() resetting
    // the member.
    const IMarvoss::AlbumPtr album = m_album;
    succeed(album, document);
}

void AddAssetsToAlbumResponder::dispose()
{
    m_album.reset();
    MarvossResponder::dispose();
}

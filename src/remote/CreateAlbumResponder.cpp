/*
 * Builds an album from the reply and returns it beside the album that was sent, so the caller can
 * tell the two apart.
 */
#include "remote/CreateAlbumResponder.h"

#include "model/AlbumVO.h"
#include "remote/ToolBox.h"

CreateAlbumResponder::CreateAlbumResponder(IMarvoss::AlbumPtr album, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_album(std::move(album))
{
}

void CreateAlbumResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The cast gives null when the built node is not an album. That still counts as success, so
    // the callback must check its second argument.
    const IMarvoss::AlbumPtr created = std::dynamic_pointer_cast<AlbumVO>(ToolBox::buildAssetVO(document, 0, false));
    const IMarvoss::AlbumPtr album = m_album;
    succeed(album, created);
}

void CreateAlbumResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::AlbumPtr album = m_album;
    fail(album, errors);
}

void CreateAlbumResponder::dispose()
{
    m_album.reset();
    MarvossResponder::dispose();
}

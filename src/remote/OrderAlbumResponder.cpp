/*
 * Ignores the reply's content and answers either callback with the album, assets and index given
 * at construction.
 */
#include "remote/OrderAlbumResponder.h"

#include "model/AlbumVO.h"

OrderAlbumResponder::OrderAlbumResponder(IMarvoss::AlbumPtr album, IMarvoss::Assets assets, qint32 index,
                                         SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_album(std::move(album)), m_assets(std::move(assets)),
      m_index(index)
{
}

void OrderAlbumResponder::onSuccess(const XmlElement::Ptr &)
{
    // Copied because succeed() disposes of the members before it calls back; m_index is left alone
    // by dispose() and needs no copy.
    const IMarvoss::AlbumPtr album = m_album;
    const IMarvoss::Assets assets = m_assets;
    succeed(album, assets, m_index);
}

void OrderAlbumResponder::onFault(const MarvossErrors &errors)
{
    // The same copies are needed here, since fail() also disposes first.
    const IMarvoss::AlbumPtr album = m_album;
    const IMarvoss::Assets assets = m_assets;
    fail(errors, album, assets, m_index);
}

void OrderAlbumResponder::dispose()
{
    m_album.reset();
    m_assets.clear();
    MarvossResponder::dispose();
}

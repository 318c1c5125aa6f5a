/*
 * Returns a page reply unread, together with the values that describe the request, so the caller
 * can tell which page arrived and place it.
 */
#include "remote/GetAlbumContentsResponder.h"

#include "model/AlbumVO.h"

GetAlbumContentsResponder::GetAlbumContentsResponder(IMarvoss::AlbumPtr album, int offset, QString startHref, int length,
                                                     QString mediaFilter, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_album(std::move(album)), m_offset(offset),
      m_startHref(std::move(startHref)), m_length(length), m_mediaFilter(std::move(mediaFilter))
{
}

void GetAlbumContentsResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::AlbumPtr album = m_album;
    // The strings are passed as temporary copies that live until the call ends, so the callback's
    // arguments do not depend on the members.
    succeed(document, album, m_offset, QString(m_startHref), m_length, QString(m_mediaFilter));
}

void GetAlbumContentsResponder::dispose()
{
    m_album.reset();
    MarvossResponder::dispose();
}

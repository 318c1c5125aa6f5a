/*
 * Builds a theme from the reply and delivers it with its album. Only the success callback gets the
 * album; no fault handling is added here.
 */
#include "remote/GetThemeResponder.h"

#include "model/AlbumVO.h"
#include "remote/ToolBox.h"

GetThemeResponder::GetThemeResponder(IMarvoss::AlbumPtr album, QString locale, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_album(std::move(album)), m_locale(std::move(locale))
{
}

void GetThemeResponder::onSuccess(const XmlElement::Ptr &document)
{
    // Keeps the album alive if the callback leads to dispose().
    const IMarvoss::AlbumPtr album = m_album;
    succeed(album, ToolBox::buildTheme(document, m_locale));
}

void GetThemeResponder::dispose()
{
    m_album.reset();
    MarvossResponder::dispose();
}

/*
 * Returns a folder page's reply document, or its errors, with the folder and paging values that
 * were asked for, so the receiver can place the page without keeping its own record. The document
 * is passed on unread.
 */
#include "remote/GetDirectoryContentsResponder.h"

#include "model/FolderVO.h"

GetDirectoryContentsResponder::GetDirectoryContentsResponder(IMarvoss::FolderPtr folder, int offset, QString startHref,
                                                             int length, QString mediaFilter, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_folder(std::move(folder)), m_offset(offset),
      m_startHref(std::move(startHref)), m_length(length), m_mediaFilter(std::move(mediaFilter))
{
}

void GetDirectoryContentsResponder::onSuccess(const XmlElement::Ptr &document)
{
    // Folder and texts are copied for the call, so the callback's references stay valid if the
    // folder member is reset by dispose().
    const IMarvoss::FolderPtr folder = m_folder;
    succeed(document, folder, m_offset, QString(m_startHref), m_length, QString(m_mediaFilter));
}

void GetDirectoryContentsResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::FolderPtr folder = m_folder;
    fail(errors, folder, m_offset, QString(m_startHref), m_length, QString(m_mediaFilter));
}

void GetDirectoryContentsResponder::dispose()
{
    m_folder.reset();
    MarvossResponder::dispose();
}

/*
 * Reads one attribute of the reply root and reports it with the folder it belongs to.
 */
#include "remote/GetDirectoryLastModifiedResponder.h"

#include "model/FolderVO.h"
#include "platform/EcmaScript.h"

GetDirectoryLastModifiedResponder::GetDirectoryLastModifiedResponder(IMarvoss::FolderPtr folder, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_folder(std::move(folder))
{
}

// Static, so GetFileSystemLastModifiedResponder reads `mtime` by the same rule and both times can
// be compared. The root must not be null.
qint32 GetDirectoryLastModifiedResponder::readModificationTime(const XmlElement::Ptr &root)
{
    return EcmaScript::parseIntToInt32(root->attribute(u"mtime"));
}

void GetDirectoryLastModifiedResponder::onSuccess(const XmlElement::Ptr &document)
{
    // Keeps the folder alive during the callback should dispose() reset m_folder.
    const IMarvoss::FolderPtr folder = m_folder;
    succeed(folder, readModificationTime(document));
}

void GetDirectoryLastModifiedResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::FolderPtr folder = m_folder;
    fail(folder, errors);
}

void GetDirectoryLastModifiedResponder::dispose()
{
    m_folder.reset();
    MarvossResponder::dispose();
}

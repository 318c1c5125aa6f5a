/*
 * Carries the values of a backup page request across to its answer: the reply document or the
 * errors come first, then node, offset, length and background flag in the same order. Nothing in
 * the document is read here.
 */
#include "remote/GetDirectoryBackupContentsResponder.h"

#include "model/BackupAssetVO.h"

GetDirectoryBackupContentsResponder::GetDirectoryBackupContentsResponder(std::shared_ptr<BackupAssetVO> asset, int offset,
                                                                         int length, bool backgroundTask,
                                                                         SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_asset(std::move(asset)), m_offset(offset), m_length(length),
      m_backgroundTask(backgroundTask)
{
}

void GetDirectoryBackupContentsResponder::onSuccess(const XmlElement::Ptr &document)
{
    // A second owner for the length of the callback, as dispose() resets m_asset.
    const std::shared_ptr<BackupAssetVO> asset = m_asset;
    succeed(document, asset, m_offset, m_length, m_backgroundTask);
}

void GetDirectoryBackupContentsResponder::onFault(const MarvossErrors &errors)
{
    const std::shared_ptr<BackupAssetVO> asset = m_asset;
    fail(errors, asset, m_offset, m_length, m_backgroundTask);
}

void GetDirectoryBackupContentsResponder::dispose()
{
    // The node is released before the base class is disposed; the plain numbers need no clearing.
    m_asset.reset();
    MarvossResponder::dispose();
}

#pragma once

#include "remote/MarvossResponder.h"

// A page of a backup folder: the reply document with the node, offset, length and
// background flag of the request; a failure gives the errors and the same four values.
class GetDirectoryBackupContentsResponder final
    : public MarvossResponder<IMarvoss::Callback<const XmlElement::Ptr &, const std::shared_ptr<BackupAssetVO> &, int, int, bool>,
                              IMarvoss::Callback<const MarvossErrors &, const std::shared_ptr<BackupAssetVO> &, int, int, bool>>
{
public:
    GetDirectoryBackupContentsResponder(std::shared_ptr<BackupAssetVO> asset, int offset, int length, bool backgroundTask,
                                        SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    std::shared_ptr<BackupAssetVO> m_asset;
    int m_offset;
    int m_length;
    bool m_backgroundTask;
};

#pragma once

#include "remote/MarvossResponder.h"

// A folder's modification time: the folder and the reply root's `mtime` as a 32-bit integer
// (0 when it is no number); a failure gives the folder and the errors.
class GetDirectoryLastModifiedResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::FolderPtr &, qint32>,
                              IMarvoss::Callback<const IMarvoss::FolderPtr &, const MarvossErrors &>>
{
public:
    GetDirectoryLastModifiedResponder(IMarvoss::FolderPtr folder, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

    // The `mtime` attribute of a reply root as the device's 32-bit time.
    static qint32 readModificationTime(const XmlElement::Ptr &root);

private:
    IMarvoss::FolderPtr m_folder;
};

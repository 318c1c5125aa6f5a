#pragma once

#include "remote/MarvossResponder.h"

// The folder's new sharing state: the reply root merged through the identity map (the given
// folder itself when it is the map's node of its href), handed back with the folder. A root
// of no known kind is an unreadable reply; an answer that arrives once its user has signed
// out is dropped.
class SetDirectoryDMASharingResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::FolderPtr &, const IMarvoss::AssetPtr &>>
{
public:
    SetDirectoryDMASharingResponder(IMarvoss::FolderPtr folder, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::FolderPtr m_folder;
};

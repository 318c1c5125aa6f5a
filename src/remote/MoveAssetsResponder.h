#pragma once

#include "remote/MarvossResponder.h"
#include "remote/RequestOwner.h"

// The moved nodes: one per `file` child of the reply root, built through the identity map,
// handed back with the source, the target and the list that was moved. An answer that
// arrives once its user has signed out is dropped.
class MoveAssetsResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::FolderPtr &, const IMarvoss::FolderPtr &,
                                                 const IMarvoss::Assets &, const IMarvoss::Assets &>>
{
public:
    MoveAssetsResponder(IMarvoss::FolderPtr source, IMarvoss::FolderPtr target, IMarvoss::Assets assets, RequestOwner owner,
                        SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::FolderPtr m_source;
    IMarvoss::FolderPtr m_target;
    IMarvoss::Assets m_assets;
    RequestOwner m_owner;
};

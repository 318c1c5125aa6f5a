#pragma once

#include "remote/MarvossResponder.h"

// The moved nodes: one per `file` child of the reply root, built through the identity map,
// handed back with the source, the target and the list that was moved.
class MoveAssetsResponder final : public MarvossResponder<IMarvoss::AssetsMoved>
{
public:
    MoveAssetsResponder(IMarvoss::FolderPtr source, IMarvoss::FolderPtr target, IMarvoss::Assets assets,
                        SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::FolderPtr m_source;
    IMarvoss::FolderPtr m_target;
    IMarvoss::Assets m_assets;
};

#pragma once

#include "remote/MarvossResponder.h"

// The copies: one node per `file` child of the reply root, built through the identity map,
// handed back with the target and the list that was copied.
class CopyAssetsResponder final : public MarvossResponder<IMarvoss::AssetsCopied>
{
public:
    CopyAssetsResponder(IMarvoss::FolderPtr target, IMarvoss::Assets assets, SuccessCallback success,
                        FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

    // The nodes of the root's `file` children, through the identity map, in order.
    static IMarvoss::Assets buildCopies(const XmlElement::Ptr &document);

private:
    IMarvoss::FolderPtr m_target;
    IMarvoss::Assets m_assets;
};

#pragma once

#include "remote/MarvossResponder.h"

// The renamed node as the device now has it, built outside the identity map (the caller
// merges it), handed back with the node that was renamed. A root of no known kind is an
// unreadable reply.
class RenameAssetResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AssetPtr &, const IMarvoss::AssetPtr &>>
{
public:
    RenameAssetResponder(IMarvoss::AssetPtr asset, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::AssetPtr m_asset;
};

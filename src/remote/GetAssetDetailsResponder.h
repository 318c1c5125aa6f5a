#pragma once

#include "remote/MarvossResponder.h"

// The details of one node: the reply root is merged into the identity map's node of its
// href (or registered as a new one), then the caller's own node goes back; a root of no
// known kind is an unreadable reply. A failure gives the node and the errors.
class GetAssetDetailsResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AssetPtr &>,
                              IMarvoss::Callback<const IMarvoss::AssetPtr &, const MarvossErrors &>>
{
public:
    GetAssetDetailsResponder(IMarvoss::AssetPtr asset, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::AssetPtr m_asset;
};

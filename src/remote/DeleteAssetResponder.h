#pragma once

#include "remote/MarvossResponder.h"

// Hands back the deleted node; what the reply holds does not matter, an empty one included.
class DeleteAssetResponder final : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AssetPtr &>>
{
public:
    DeleteAssetResponder(IMarvoss::AssetPtr asset, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

protected:
    bool requiresDocument() const override { return false; }

private:
    IMarvoss::AssetPtr m_asset;
};

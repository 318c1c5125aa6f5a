#pragma once

#include "remote/MarvossResponder.h"

// Hands back the list of deleted nodes; what the reply holds does not matter, an empty one
// included.
class DeleteMultipleAssetsResponder final : public MarvossResponder<IMarvoss::Callback<const IMarvoss::Assets &>>
{
public:
    DeleteMultipleAssetsResponder(IMarvoss::Assets assets, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

protected:
    bool requiresDocument() const override { return false; }

private:
    IMarvoss::Assets m_assets;
};

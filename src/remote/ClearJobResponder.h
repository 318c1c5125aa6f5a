#pragma once

#include "remote/MarvossResponder.h"

// Hands back the cleared job; what the reply holds does not matter, an empty one included. A
// failure gives the job and the errors.
class ClearJobResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::JobPtr &>,
                              IMarvoss::Callback<const IMarvoss::JobPtr &, const MarvossErrors &>>
{
public:
    ClearJobResponder(IMarvoss::JobPtr job, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool requiresDocument() const override { return false; }

private:
    IMarvoss::JobPtr m_job;
};

#pragma once

#include "remote/MarvossResponder.h"

// A job whose cancelling the device took: the job and a JobVO over the reply root (the job's
// new state); a failure gives the job and the errors.
class CancelJobResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::JobPtr &, const IMarvoss::JobPtr &>,
                              IMarvoss::JobFault>
{
public:
    CancelJobResponder(IMarvoss::JobPtr job, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::JobPtr m_job;
};

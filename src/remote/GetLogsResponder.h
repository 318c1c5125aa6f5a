#pragma once

#include "model/LogVO.h"
#include "remote/MarvossResponder.h"

// A job's log: one LogVO per `log` child of the reply root, with the job; a failure gives the
// job and the errors.
class GetLogsResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::JobPtr &, const LogList &>, IMarvoss::JobFault>
{
public:
    GetLogsResponder(IMarvoss::JobPtr job, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::JobPtr m_job;
};

#pragma once

#include "remote/MarvossResponder.h"

// A service's terminated jobs: one JobVO per `job` child of the reply root, with the service;
// a failure gives the service and the errors.
class GetTerminatedJobsResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::ServicePtr &, const QList<IMarvoss::JobPtr> &>,
                              IMarvoss::ServiceFault>
{
public:
    GetTerminatedJobsResponder(IMarvoss::ServicePtr service, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    IMarvoss::ServicePtr m_service;
};

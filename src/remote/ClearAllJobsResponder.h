#pragma once

#include "remote/MarvossResponder.h"

// Hands back the service whose job history was cleared; what the reply holds does not
// matter, an empty one included. A failure gives the service and the errors.
class ClearAllJobsResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::ServicePtr &>,
                              IMarvoss::Callback<const IMarvoss::ServicePtr &, const MarvossErrors &>>
{
public:
    ClearAllJobsResponder(IMarvoss::ServicePtr service, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool requiresDocument() const override { return false; }

private:
    IMarvoss::ServicePtr m_service;
};

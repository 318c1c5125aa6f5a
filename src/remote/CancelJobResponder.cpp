/*
 * Holds a job while its request is out, then returns it beside a second job read from the reply,
 * or beside the errors.
 */
#include "remote/CancelJobResponder.h"

#include "model/JobVO.h"

CancelJobResponder::CancelJobResponder(IMarvoss::JobPtr job, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_job(std::move(job))
{
}

void CancelJobResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::JobPtr job = m_job;
    // The reply becomes a separate JobVO; this method leaves the held job as it was.
    succeed(job, std::make_shared<JobVO>(document));
}

void CancelJobResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::JobPtr job = m_job;
    fail(job, errors);
}

void CancelJobResponder::dispose()
{
    m_job.reset();
    MarvossResponder::dispose();
}

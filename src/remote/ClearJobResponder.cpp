/*
 * Keeps a job until its request is answered and passes it on, with the errors on failure; the
 * reply document is not read.
 */
#include "remote/ClearJobResponder.h"

#include "model/JobVO.h"

ClearJobResponder::ClearJobResponder(IMarvoss::JobPtr job, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_job(std::move(job))
{
}

void ClearJobResponder::onSuccess(const XmlElement::Ptr &)
{
    const IMarvoss::JobPtr job = m_job;
    succeed(job);
}

void ClearJobResponder::onFault(const MarvossErrors &errors)
{
    // The copy stays valid even if dispose() resets m_job during the call.
    const IMarvoss::JobPtr job = m_job;
    fail(job, errors);
}

void ClearJobResponder::dispose()
{
    m_job.reset();
    MarvossResponder::dispose();
}

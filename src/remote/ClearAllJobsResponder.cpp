/*
 * Keeps a service until its request is answered and passes it to whichever callback applies; the
 * reply document is not read.
 */
#include "remote/ClearAllJobsResponder.h"

#include "model/ServiceVO.h"

ClearAllJobsResponder::ClearAllJobsResponder(IMarvoss::ServicePtr service, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_service(std::move(service))
{
}

void ClearAllJobsResponder::onSuccess(const XmlElement::Ptr &)
{
    const IMarvoss::ServicePtr service = m_service;
    succeed(service);
}

void ClearAllJobsResponder::onFault(const MarvossErrors &errors)
{
    // As in onSuccess(), the copy keeps the reference passed on valid even if dispose() resets
    // m_service.
    const IMarvoss::ServicePtr service = m_service;
    fail(service, errors);
}

void ClearAllJobsResponder::dispose()
{
    m_service.reset();
    MarvossResponder::dispose();
}

/*
 * Delivers the ended jobs of one service, or the errors, with that service, so answers for several
 * services can be told apart. The service is shared with the caller until dispose() releases it.
 */
#include "remote/GetTerminatedJobsResponder.h"

#include "model/JobVO.h"
#include "model/ServiceVO.h"
#include "remote/ToolBox.h"

GetTerminatedJobsResponder::GetTerminatedJobsResponder(IMarvoss::ServicePtr service, SuccessCallback success,
                                                       FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_service(std::move(service))
{
}

void GetTerminatedJobsResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The callback's argument is this local owner, so resetting m_service during the call does no
    // harm.
    const IMarvoss::ServicePtr service = m_service;
    succeed(service, ToolBox::buildJobs(document->childrenNamed(u"job")));
}

void GetTerminatedJobsResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::ServicePtr service = m_service;
    fail(service, errors);
}

void GetTerminatedJobsResponder::dispose()
{
    m_service.reset();
    MarvossResponder::dispose();
}

/*
 * Delivers a job's log entries, or the errors, with the job they belong to; the job is shared with
 * the caller and released on dispose().
 */
#include "remote/GetLogsResponder.h"

#include "model/JobVO.h"
#include "remote/ToolBox.h"

GetLogsResponder::GetLogsResponder(IMarvoss::JobPtr job, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_job(std::move(job))
{
}

void GetLogsResponder::onSuccess(const XmlElement::Ptr &document)
{
    // Holds the job for the callback, independent of m_job.
    const IMarvoss::JobPtr job = m_job;
    succeed(job, ToolBox::buildLogs(document->childrenNamed(u"log")));
}

void GetLogsResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::JobPtr job = m_job;
    fail(job, errors);
}

void GetLogsResponder::dispose()
{
    m_job.reset();
    MarvossResponder::dispose();
}

/*
 * Reads jobs from the reply and passes the list to the success callback; the user id serves only
 * the log line.
 */
#include "remote/GetActiveJobsResponder.h"

#include "model/JobVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

// The default level is critical, so the debug count below appears only when logging rules enable
// it.
Q_LOGGING_CATEGORY(lcGetActiveJobsResponder, "common.remote.GetActiveJobsResponder", QtCriticalMsg)

GetActiveJobsResponder::GetActiveJobsResponder(QString userId, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_userId(std::move(userId))
{
}

void GetActiveJobsResponder::onSuccess(const XmlElement::Ptr &document)
{
    const QList<IMarvoss::JobPtr> jobs = ToolBox::buildJobs(document->childrenNamed(u"job"));
    qCDebug(lcGetActiveJobsResponder) << jobs.size() << "active jobs for" << m_userId;
    succeed(jobs);
}

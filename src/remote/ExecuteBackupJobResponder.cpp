/*
 * Delivers the outcome of a backup job request at most once, managing its own callbacks. Each
 * outcome takes out what it needs, disposes the responder, then calls back.
 */
#include "remote/ExecuteBackupJobResponder.h"

#include "model/BackupJobVO.h"

ExecuteBackupJobResponder::ExecuteBackupJobResponder(std::shared_ptr<BackupJobVO> job, IMarvoss::Document success, Fault fault)
    : m_job(std::move(job)), m_success(std::move(success)), m_fault(std::move(fault))
{
}

void ExecuteBackupJobResponder::onSuccess(const XmlElement::Ptr &document)
{
    // Taken out before dispose() clears it; the null left behind makes a repeated answer do
    // nothing.
    const IMarvoss::Document success = std::exchange(m_success, nullptr);
    dispose();
    if (success)
        success(document);
}

void ExecuteBackupJobResponder::onFault(const MarvossErrors &errors)
{
    const Fault fault = std::exchange(m_fault, nullptr);
    // Copied before dispose() resets m_job, because the fault callback needs it.
    const std::shared_ptr<BackupJobVO> job = m_job;
    dispose();
    if (fault)
        fault(job, errors);
}

void ExecuteBackupJobResponder::dispose()
{
    // Moved out first: a callback's captures may be what keeps this responder alive.
    const IMarvoss::Document success = std::exchange(m_success, nullptr);
    const Fault fault = std::exchange(m_fault, nullptr);
    m_job.reset();
    MarvossResponderBase::dispose();
}

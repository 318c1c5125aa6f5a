#pragma once

#include "remote/IMarvoss.h"
#include "remote/MarvossResponderBase.h"

// A backup job handed to the device: the reply document, or the job and the errors. Holds
// its callbacks itself (not a MarvossResponder) and forgets them once one has run.
class ExecuteBackupJobResponder final : public MarvossResponderBase
{
public:
    using Fault = IMarvoss::Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &>;

    ExecuteBackupJobResponder(std::shared_ptr<BackupJobVO> job, IMarvoss::Document success, Fault fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

private:
    std::shared_ptr<BackupJobVO> m_job;
    IMarvoss::Document m_success;
    Fault m_fault;
};

#pragma once

#include "remote/ContextResponder.h"

// A backup job handed to the device: the reply document, or the job and the errors.
using ExecuteBackupJobResponder =
    ContextResponder<IMarvoss::Document,
                     IMarvoss::Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &>,
                     std::shared_ptr<BackupJobVO>>;

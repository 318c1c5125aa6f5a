#pragma once

#include "remote/ContextResponder.h"

// A page of a backup folder: the reply document with the node, offset, length and
// background flag of the request; a failure gives the errors and the same four values.
using GetDirectoryBackupContentsResponder =
    ContextResponder<IMarvoss::BackupPageSuccess, IMarvoss::BackupPageFault, IMarvoss::BackupAssetPtr, int, int, bool>;

#include "remote/IMarvoss.h"

const QString IMarvoss::RPC_GET_DIRECTORY_LAST_MODIFIED = QStringLiteral("getDirectoryLastModified");
const QString IMarvoss::RPC_GET_FILE_SYSTEM_LAST_MODIFIED = QStringLiteral("getFileSystemLastModified");
const QString IMarvoss::RPC_GET_ACTIVE_JOBS = QStringLiteral("getActiveJobs");
const QString IMarvoss::RPC_GET_MEDIA_SOURCES = QStringLiteral("getMediaSources");

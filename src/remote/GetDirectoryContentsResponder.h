#pragma once

#include "remote/ContextResponder.h"

// A page of a folder: the reply document goes back unchanged beside the request's folder and
// paging values (offset, start href, length, media filter), and so do the errors of a failure.
using GetDirectoryContentsResponder = ContextResponder<IMarvoss::FolderPageSuccess, IMarvoss::FolderPageFault,
                                                       IMarvoss::FolderPtr, int, QString, int, QString>;

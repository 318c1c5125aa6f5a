#pragma once

#include "remote/ContextResponder.h"

// A page of an album: the reply document goes back unchanged beside the request's album and
// paging values (offset, start href, length, media filter); a failure hands over the errors
// alone.
using GetAlbumContentsResponder =
    ContextResponder<IMarvoss::AlbumPageSuccess, IMarvoss::Fault, IMarvoss::AlbumPtr, int, QString, int, QString>;

#pragma once

#include "remote/ContextResponder.h"

// Hands back the album, the assets and the index of a reordering: after the reply (whatever
// it holds, an empty one included), or before the errors of a failure.
using OrderAlbumResponder =
    ContextResponder<IMarvoss::AlbumOrdered, IMarvoss::AlbumOrderFault, IMarvoss::AlbumPtr, IMarvoss::Assets, qint32>;

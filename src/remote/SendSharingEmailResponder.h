#pragma once

#include "remote/ContextResponder.h"

// The sharing e-mail of an album: the reply document and the album, or the errors and the album.
using SendSharingEmailResponder = ContextResponder<IMarvoss::AlbumDocument, IMarvoss::AlbumFault, IMarvoss::AlbumPtr>;

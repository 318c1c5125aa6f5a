#pragma once

#include "remote/ContextResponder.h"

// One request of an album addition: the album and the reply document, or the errors.
using AddAssetsToAlbumResponder =
    ContextResponder<IMarvoss::Callback<const IMarvoss::AlbumPtr &, const XmlElement::Ptr &>, IMarvoss::Fault,
                     IMarvoss::AlbumPtr>;

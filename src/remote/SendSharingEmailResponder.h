#pragma once

#include "remote/ContextResponder.h"

// The sharing e-mail of an album: the reply document and the album, or the errors and the album.
class SendSharingEmailResponder final : public ContextResponder<IMarvoss::AlbumPtr>
{
public:
    using ContextResponder::ContextResponder;
};

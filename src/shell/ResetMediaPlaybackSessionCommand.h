#pragma once

#include "platform/SimpleCommand.h"

// Deletes the stored playback position of a song or video on the device. Body: the song or
// video. On success its saved position reads 0 and "resetMediaPlaybackSessionSuccess" carries
// it; a failure sends "resetMediaPlaybackSessionFault" with the errors and leaves it as it was.
class ResetMediaPlaybackSessionCommand : public SimpleCommand
{
public:
    void execute(const Notification &notification) override;
};

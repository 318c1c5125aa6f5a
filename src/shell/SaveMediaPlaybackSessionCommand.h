#pragma once

#include "platform/SimpleCommand.h"

#include <QVariant>

#include <memory>

class MultimediaAssetVO;

// Stores the playback position of a song or video on the device. Body: [the song or video,
// the position in seconds]. Answers "saveMediaPlaybackSessionSuccess" with the node sent, or
// "saveMediaPlaybackSessionFault" with the errors; a body without a song or video sends
// nothing.
class SaveMediaPlaybackSessionCommand : public SimpleCommand
{
public:
    void execute(const Notification &notification) override;

    // The song or video a notification body holds, whichever record type it travels as.
    static std::shared_ptr<MultimediaAssetVO> mediaAsset(const QVariant &value);
};

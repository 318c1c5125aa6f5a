/*
 * Unpacks an asset and a position from the notification body, sends them to the device and
 * announces the outcome on the bus. mediaAsset() does the unpacking and also serves the reset
 * command.
 */
#include "shell/SaveMediaPlaybackSessionCommand.h"

#include "common/Constants.h"
#include "model/AudioVO.h"
#include "model/VideoVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/Marvoss.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSaveMediaPlaybackSessionCommand, "common.controller.SaveMediaPlaybackSessionCommand", QtCriticalMsg)

std::shared_ptr<MultimediaAssetVO> SaveMediaPlaybackSessionCommand::mediaAsset(const QVariant &value)
{
    // A QVariant hands back a shared_ptr only under the type it was stored with and does not
    // convert to a base class, so each record type is tried in turn.
    if (auto asset = value.value<std::shared_ptr<MultimediaAssetVO>>())
        return asset;
    if (auto audio = value.value<std::shared_ptr<AudioVO>>())
        return audio;
    if (auto video = value.value<std::shared_ptr<VideoVO>>())
        return video;
    // Last try: a node stored as a plain AssetVO passes only if it really is a song or video;
    // otherwise the result is null.
    return std::dynamic_pointer_cast<MultimediaAssetVO>(value.value<std::shared_ptr<AssetVO>>());
}

void SaveMediaPlaybackSessionCommand::execute(const Notification &notification)
{
    const QVariantList body = notification.getBody().toList();
    // value() gives an invalid QVariant past the end of the list, so a short body ends in the
    // check below without a range test.
    const std::shared_ptr<MultimediaAssetVO> asset = mediaAsset(body.value(0));
    bool isNumber = false;
    const double position = body.value(1).toDouble(&isNumber);
    // The flag is tested, not the number, because 0 is a valid position.
    if (!asset || !isNumber) {
        qCWarning(lcSaveMediaPlaybackSessionCommand) << "no song or video and position to save";
        return;
    }
    // The command object ends with this call; the answer goes to the bus by its key.
    const QString key = multitonKey();
    Marvoss::getInstance()->saveMediaPlaybackSession(
        asset, position,
        [key](const std::shared_ptr<MultimediaAssetVO> &sent, const std::shared_ptr<MultimediaAssetVO> &, double) {
            // The facade may be gone when the answer arrives; the lookup then yields null and the
            // answer is dropped.
            if (Facade *f = Facade::existingInstance(key))
                f->sendNotification(Constants::SAVE_MEDIA_PLAYBACK_SESSION_SUCCESS, QVariant::fromValue(sent));
        },
        [key](const MarvossErrors &errors, const std::shared_ptr<MultimediaAssetVO> &, double) {
            if (Facade *f = Facade::existingInstance(key))
                f->sendNotification(Constants::SAVE_MEDIA_PLAYBACK_SESSION_FAULT, QVariant::fromValue(errors));
        });
}

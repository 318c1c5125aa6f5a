/*
 * Takes the song or video out of the notification body, asks the device to forget its stored
 * position and turns the answer into a success or fault notification. The work is asynchronous, so
 * the callbacks hold the facade's key and no pointer to the command.
 */
#include "shell/ResetMediaPlaybackSessionCommand.h"

#include "common/Constants.h"
#include "model/MultimediaAssetVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/Marvoss.h"
#include "shell/SaveMediaPlaybackSessionCommand.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcResetMediaPlaybackSessionCommand, "common.controller.ResetMediaPlaybackSessionCommand", QtCriticalMsg)

void ResetMediaPlaybackSessionCommand::execute(const Notification &notification)
{
    // Shares the unpacking with the save command, so both accept the same record types; here the
    // body is the asset itself, not a list.
    const std::shared_ptr<MultimediaAssetVO> asset = SaveMediaPlaybackSessionCommand::mediaAsset(notification.getBody());
    if (!asset) {
        qCWarning(lcResetMediaPlaybackSessionCommand) << "no song or video to reset";
        return;
    }
    const QString key = multitonKey();
    Marvoss::getInstance()->resetMediaPlaybackSession(
        asset,
        [key](const std::shared_ptr<MultimediaAssetVO> &asset) {
            // Set before the notification goes out, so listeners already read position 0.
            asset->setSavedPosition(0);
            if (Facade *f = Facade::existingInstance(key))
                f->sendNotification(Constants::RESET_MEDIA_PLAYBACK_SESSION_SUCCESS, QVariant::fromValue(asset));
        },
        [key](const MarvossErrors &errors, const std::shared_ptr<MultimediaAssetVO> &) {
            if (Facade *f = Facade::existingInstance(key))
                f->sendNotification(Constants::RESET_MEDIA_PLAYBACK_SESSION_FAULT, QVariant::fromValue(errors));
        });
}

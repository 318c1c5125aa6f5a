#include "shell/LogoutCommand.h"

#include "common/IMediaPlayer.h"
#include "model/AssetCache.h"
#include "model/MediaCollectionVO.h"
#include "model/UserVO.h"
#include "remote/Marvoss.h"
#include "services/AccountDAO.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogoutCommand, "clients.mobile.common.controller.LogoutCommand", QtCriticalMsg)

void LogoutCommand::execute(const Notification &)
{
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    const std::shared_ptr<IMarvoss> marvoss = Marvoss::getInstance();
    const std::shared_ptr<UserVO> user = shell->user();
    qCDebug(lcLogoutCommand) << "logging out";

    // 1. Nothing waits for the answer, and nothing in it may act on the signed-out state.
    //    Without a session there is nothing to delete, and the request would only fail.
    if (!shell->getInitParameters().value(Marvoss::SESSION_ID).toString().isEmpty())
        marvoss->logout([](const std::shared_ptr<UserVO> &) {}, [](const MarvossErrors &) {});
    else
        qCDebug(lcLogoutCommand) << "no device session to delete";

    // 2.
    if (user) {
        if (!AccountDAO::deleteAccount(user->username()))
            qCWarning(lcLogoutCommand) << "the stored accounts of the user could not be deleted";
    }

    // 3, 4.
    shell->setUser(nullptr);
    marvoss->setReleaseVersion(QString());

    // 5.
    if (const std::shared_ptr<MediaCollectionVO> playing = shell->playingAudioCollection()) {
        if (const std::shared_ptr<IMediaPlayer> player = playing->audioPlayer()) {
            player->stop();
            player->exit();
        }
        shell->setPlayingAudioCollection(nullptr);
        // A screen may still hold the collection as its data: the player must not live on in
        // it with its download.
        playing->setAudioPlayer(nullptr);
    }

    // 6.
    AssetCache::instance().dispose();

    // 7. The login screen without data shows its form.
    sendNotification(ApplicationFacade::POP_ALL_VIEWS);
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{LOGIN_VIEW_CLASS, QVariant()});
}

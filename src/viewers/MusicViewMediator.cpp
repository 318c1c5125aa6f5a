#include "viewers/MusicViewMediator.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "services/AlbumsProxy.h"
#include "services/DirectoryContentsProxy.h"
#include "shell/ModuleShell.h"
#include "ui/Spinner.h"
#include "viewers/MusicView.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMusicViewMediator, "clients.mobile.common.view.MusicViewMediator", QtCriticalMsg)

namespace {
// The folder or album that a contents notification names.
AssetVO::Ptr nodeOf(const QVariant &value)
{
    if (auto folder = value.value<std::shared_ptr<FolderVO>>())
        return folder;
    if (auto album = value.value<std::shared_ptr<AlbumVO>>())
        return album;
    return value.value<AssetVO::Ptr>();
}
} // namespace

MusicViewMediator::MusicViewMediator(OvView *view) : OvViewMediator(NAME, view) {}

MusicView *MusicViewMediator::musicView() const
{
    return qobject_cast<MusicView *>(view());
}

QStringList MusicViewMediator::listNotificationInterests() const
{
    return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS, Constants::GET_ALBUM_CONTENT_SUCCESS,
            Constants::GET_DIRECTORY_CONTENTS_FAILURE, Constants::GET_ALBUM_CONTENT_FAILURE};
}

void MusicViewMediator::handleViewActivate()
{
    MusicView *screen = musicView();
    if (!screen)
        return;
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    const std::shared_ptr<MediaCollectionVO> collection = screen->mediaCollection();
    bool resumption = false;
    if (const std::shared_ptr<IMediaPlayer> player = collection ? collection->audioPlayer() : nullptr) {
        // Back from the now-playing cover: the shell's player comes back to the screen.
        shell->setPlayingAudioCollection(nullptr);
        screen->setAudioPlayer(player);
        collection->setAudioPlayer(nullptr);
        resumption = true;
    } else if (const std::shared_ptr<MediaCollectionVO> playing = shell->playingAudioCollection()) {
        // Another list ends the background music.
        if (const std::shared_ptr<IMediaPlayer> background = playing->audioPlayer()) {
            background->stop();
            background->exit();
        }
        shell->setPlayingAudioCollection(nullptr);
        playing->setAudioPlayer(nullptr);
    }
    screen->init();
    initializeCollection(collection);
    if (resumption)
        screen->resumeSession();
    else
        screen->showMusicView();
}

void MusicViewMediator::handleViewDeactivate()
{
    m_loading.reset();
    MusicView *screen = musicView();
    if (!screen)
        return;
    const std::shared_ptr<IMediaPlayer> player = screen->audioPlayer();
    const std::shared_ptr<MediaCollectionVO> collection = screen->mediaCollection();
    if (player && player->isPlaying() && collection) {
        // The shell goes on with the list, and the other screens show the now-playing cover.
        collection->setAudioPlayer(player);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);
    } else if (player) {
        player->exit();
    }
    screen->dispose();
}

void MusicViewMediator::setBusy(bool busy)
{
    MusicView *screen = musicView();
    if (!screen)
        return;
    screen->animation()->setVisible(busy);
    if (busy)
        screen->animation()->play();
    else
        screen->animation()->stop();
}

void MusicViewMediator::initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection)
{
    m_collection = collection;
    MusicView *screen = musicView();
    if (!screen || !collection)
        return;
    if (const std::shared_ptr<SearchResultsVO> results = collection->dataProviderResults()) {
        screen->setSongs(results->filterAssetsByType(AssetVO::AUDIO_TYPE, false));
        return;
    }
    const AssetVO::Ptr node = collection->dataProviderAsset();
    if (!node)
        return;
    node->invalidateChildren();
    if (const auto album = std::dynamic_pointer_cast<AlbumVO>(node)) {
        if (auto albums = facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME)) {
            setBusy(true);
            m_loading = node;
            albums->loadAlbumContents(album, 0, {}, album->totalChildren(), Constants::SHOW_MUSIC,
                                      Constants::SORT_USER_ORDERED, true);
        }
    } else if (const auto folder = std::dynamic_pointer_cast<FolderVO>(node)) {
        if (auto directories = facade()->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME)) {
            setBusy(true);
            m_loading = node;
            directories->loadDirectoryContents(folder, 0, {}, folder->numberFiles(), false, Constants::SHOW_MUSIC,
                                               Constants::SORT_NAME, true);
        }
    }
}

void MusicViewMediator::handleNotification(const Notification &notification)
{
    const QString &name = notification.getName();
    if (name == Constants::GET_DIRECTORY_CONTENTS_SUCCESS || name == Constants::GET_ALBUM_CONTENT_SUCCESS) {
        onSongsArrived(nodeOf(notification.getBody()));
    } else if (name == Constants::GET_DIRECTORY_CONTENTS_FAILURE) {
        const QVariantList body = notification.getBody().toList();
        onSongsFailed(body.isEmpty() ? nullptr : nodeOf(body.first()));
    } else if (name == Constants::GET_ALBUM_CONTENT_FAILURE) {
        // The album proxy names no album: a failure while an album of ours loads is ours.
        if (std::dynamic_pointer_cast<AlbumVO>(m_loading))
            onSongsFailed(m_loading);
    }
}

void MusicViewMediator::onSongsArrived(const std::shared_ptr<AssetVO> &node)
{
    // Answers reach every registered screen: one for another folder (an earlier screen's
    // request) must not replace this screen's songs.
    const AssetVO::Ptr own = m_collection ? m_collection->dataProviderAsset() : nullptr;
    if (!node || node != own) {
        qCDebug(lcMusicViewMediator) << "contents answer for another node left alone";
        return;
    }
    MusicView *screen = musicView();
    if (!screen)
        return;
    m_loading.reset();
    setBusy(false);
    // Only the list changes: a start song playing, paused or adopted goes on as it is.
    screen->setSongs(node->getchildren());
}

void MusicViewMediator::onSongsFailed(const std::shared_ptr<AssetVO> &node)
{
    if (!node || node != m_loading)
        return;
    m_loading.reset();
    setBusy(false);
}

#include "viewers/MusicViewMediator.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "shell/ModuleShell.h"
#include "viewers/MusicView.h"

MusicViewMediator::MusicViewMediator(OvView *view) : CollectionViewerMediator(NAME, view) {}

MusicView *MusicViewMediator::musicView() const
{
    return qobject_cast<MusicView *>(view());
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
        // The player is swapped before init(), which starts listening to whichever player the
        // screen then has.
        screen->setAudioPlayer(player);
        // The collection lets go of the player, or the next activation would take it for a
        // resumption again.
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
    // A resumed song must not be started afresh, so only a new visit goes through showMusicView().
    if (resumption)
        screen->resumeSession();
    else
        screen->showMusicView();
}

void MusicViewMediator::handleViewDeactivate()
{
    CollectionViewerMediator::handleViewDeactivate();
    MusicView *screen = musicView();
    if (!screen)
        return;
    // The song a slide under way brings in was as good as playing: it starts, and goes on
    // in the background.
    screen->finishRunningSlide();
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

Spinner *MusicViewMediator::busyAnimation() const
{
    MusicView *screen = musicView();
    return screen ? screen->animation() : nullptr;
}

void MusicViewMediator::initializeCollection(const std::shared_ptr<MediaCollectionVO> &collection)
{
    setCollection(collection);
    MusicView *screen = musicView();
    if (!screen || !collection)
        return;
    if (const std::shared_ptr<SearchResultsVO> results = collection->dataProviderResults()) {
        collection->setPlaylist(results->filterAssetsByType(AssetVO::AUDIO_TYPE, false));
        screen->setSongs(collection->playlist());
        return;
    }
    const AssetVO::Ptr node = collection->dataProviderAsset();
    if (!node)
        return;
    // Back through the now-playing cover, the list the music plays through stays until its
    // reload replaces it.
    if (collection->playlist())
        screen->setSongs(collection->playlist());
    node->invalidateChildren();
    loadContents(node, Constants::SHOW_MUSIC, true);
}

void MusicViewMediator::onContentsArrived(const AssetVO::Ptr &node)
{
    // A list of the collection's own, the one the music plays through, in the screen and in
    // the background: another screen's reload of the same folder neither ends nor changes it.
    const std::shared_ptr<AssetList> songs = childrenOf(node);
    if (const std::shared_ptr<MediaCollectionVO> own = collection())
        own->setPlaylist(songs);
    // Only the list changes: a start song playing, paused or adopted goes on as it is.
    if (MusicView *screen = musicView())
        screen->setSongs(songs);
}

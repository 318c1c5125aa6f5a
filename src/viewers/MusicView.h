#pragma once

#include "model/ArrayCollection.h"
#include "model/AssetVO.h"
#include "ui/frame/OvView.h"
#include "viewers/MusicControls.h"
#include "viewers/MusicCoverView.h"
#include "viewers/MusicDetailsPanel.h"
#include "viewers/MusicPlaylistView.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class AudioVO;
class ClockTimer;
class IContentLoader;
class IMediaPlayer;
class MediaCollectionVO;
class OvImage;
class OvMP3PositionControl;
class QLabel;
class QParallelAnimationGroup;
class QToolButton;
class Spinner;
class TurnSnapshot;

// The music player: the songs of one folder, album or search answer. The current song's
// cover shows large (MusicCoverView, with the details panel that can lie over it), the
// playlist (MusicPlaylistView) can take its place with a turn of the card, and below them the
// controls (MusicControls). The screen holds the song list and the player and decides what
// each tap, swipe and song's end plays.
//
// Opened with a MediaCollectionVO as its data. Its mediator gives it its song list and hands
// the player to the shell when the screen is left while music plays, and takes it back.
class MusicView : public OvView
{
    Q_OBJECT
    Q_PROPERTY(qreal playlistAlpha READ playlistAlpha WRITE setPlaylistAlpha)

public:
    static constexpr int TURN_DURATION = 600;
    static constexpr int SLIDE_DURATION = MusicCoverView::SLIDE_DURATION;
    static constexpr int FADE_DURATION = MusicCoverView::FADE_DURATION;
    static constexpr double DIMMED_COVER = MusicCoverView::DIMMED_COVER;

    Q_INVOKABLE explicit MusicView(QWidget *parent = nullptr);
    ~MusicView() override;

    // The screen data.
    std::shared_ptr<MediaCollectionVO> mediaCollection() const;

    // The screen's own player at first; the mediator replaces it with the one it adopts.
    const std::shared_ptr<IMediaPlayer> &audioPlayer() const { return m_audioPlayer; }
    void setAudioPlayer(std::shared_ptr<IMediaPlayer> player);
    const std::shared_ptr<AssetList> &songs() const { return m_songs; }
    // Keeps the list, finds the player's song in it and loads the next song's cover ahead.
    void setSongs(std::shared_ptr<AssetList> songs);

    // Listens to the player while the screen is active.
    void init();
    void dispose();
    // Plays the start song of an auto-start collection, else shows the playlist.
    void showMusicView();
    void playStartAsset();
    void showPlaylist();
    // Shows the adopted player's song; the player goes on as it was.
    void resumeSession();

    Spinner *animation() const { return m_animation; }
    // The first cover unless it is fully transparent, and the other one.
    OvImage *getForegroundCoverImage() const { return m_cover->foreground(); }
    OvImage *getBackgroundCoverImage() const { return m_cover->background(); }
    MusicPlaylistView *playlist() const { return m_playlist; }
    MusicCoverView *albumCover() const { return m_cover; }
    MusicDetailsPanel *details() const { return m_cover->details(); }
    OvMP3PositionControl *positionSlider() const { return m_controls->positionSlider(); }

    int currentSongIndex() const { return m_currentSongIndex; }
    bool showParentTitle() const { return m_showParentTitle; }
    // A song before or after the current one; empty slots and entries that are no songs
    // are passed over.
    bool hasNextSong() const;
    bool hasPrevSong() const;
    // 0: the cover shows; 1: the playlist shows.
    qreal playlistAlpha() const { return m_playlistAlpha; }
    void setPlaylistAlpha(qreal alpha);
    qreal detailsAlpha() const { return m_cover->detailsAlpha(); }
    bool isTransitioning() const { return m_cover->isSliding(); }
    // Ends a slide under way at once, and starts its song when one is due.
    void finishRunningSlide() { m_cover->finishSlide(); }

    // The covers come from this loader (null: the application's content cache).
    void setContentLoader(IContentLoader *loader);
    // Milliseconds of the effects; 0 changes at once.
    void setEffectDurations(int turnMs, int slideMs, int fadeMs);

    // What the controls do.
    void onNextClick();
    void onPrevClick();
    // A swipe on the cover with this horizontal offset: -1 next, anything else previous.
    void onSwipe(int offsetX);
    void onListClick();
    void onInfoClick() { m_cover->toggleDetails(); }
    void playPause();
    void onPositionChange(int seconds);
    void onPlaylistSongSelect(int row);

Q_SIGNALS:
    // A slide between covers has ended.
    void coverTransitionEnded();

protected:
    void onMenuLogout() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTitleContent();
    QWidget *buildActionContent();
    void buildTurns();

    std::shared_ptr<AudioVO> songAt(int index) const;
    int indexOfSong(const AssetVO *song) const;
    // The index of the nearest song before or after the current one; -1 when none.
    int neighbourIndex(bool forward) const;
    void loadNextSongCover(bool forward);
    void ensureBackgroundImageIsNext(bool forward);

    // Without `start` the song only becomes the current one: shown, its row selected.
    void playSong(const std::shared_ptr<AudioVO> &song, bool forward, bool start = true);
    void navigate(bool forward);
    void onCoverTransitionEnd();
    void onPlaybackComplete();
    void onPlaybackError();
    void listenToPlayer();
    void stopListeningToPlayer();

    void showListMode(bool list);
    void onTurnFinished();
    void selectCurrentRow();
    void onViewResize();
    void showSong(const std::shared_ptr<AudioVO> &song);
    void updateTitle();
    void refreshControls();

    QLabel *m_songNameTitle = nullptr;
    QLabel *m_artistTitle = nullptr;
    QLabel *m_albumTitle = nullptr;
    QLabel *m_parentTitle = nullptr;
    OvImage *m_songBtn = nullptr;
    QToolButton *m_listBtn = nullptr;
    Spinner *m_animation = nullptr;

    QWidget *m_viewContent = nullptr;
    QWidget *m_contentStack = nullptr;
    MusicCoverView *m_cover = nullptr;
    MusicPlaylistView *m_playlist = nullptr;
    TurnSnapshot *m_turn = nullptr;
    MusicControls *m_controls = nullptr;

    std::shared_ptr<IMediaPlayer> m_audioPlayer;
    std::shared_ptr<AssetList> m_songs;
    // The song the title, details and small cover show.
    std::shared_ptr<AudioVO> m_shownSong;
    int m_currentSongIndex = 0;
    bool m_isNavigatingForward = true;
    bool m_playWhenTransitionEnds = false;
    bool m_passOver = false; // the slide that ends now was cut short by the next tap
    bool m_showParentTitle = false;
    qreal m_playlistAlpha = 0;
    bool m_listening = false;
    QList<QMetaObject::Connection> m_playerConnections;
    ClockTimer *m_refreshTimer = nullptr;

    QParallelAnimationGroup *m_showListView = nullptr;
    QParallelAnimationGroup *m_showSongView = nullptr;
    int m_turnDuration = TURN_DURATION;
};

#pragma once

#include "model/ArrayCollection.h"
#include "model/AssetVO.h"
#include "ui/frame/OvView.h"
#include "viewers/LayerSlide.h"

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <memory>

class AudioVO;
class ClockTimer;
class IContentLoader;
class IMediaPlayer;
class MediaCollectionVO;
class OvImage;
class OvList;
class OvMP3PositionControl;
class OvSwipeRecognizer;
class QAbstractAnimation;
class QGraphicsOpacityEffect;
class QLabel;
class QParallelAnimationGroup;
class QPropertyAnimation;
class QToolButton;
class Spinner;
class TurnSnapshot;

// The music player: the songs of one folder, album or search answer. The current song's
// cover shows large (two layers: the foreground one shows the current song, the other holds
// the neighbour that a slide brings in), with a details panel that can lie over it and a
// playlist that can take its place; below them previous, play/pause and next, and the
// position slider with the download bar.
//
// Opened with a MediaCollectionVO as its data. Its mediator gives it its song list and hands
// the player to the shell when the screen is left while music plays, and takes it back.
class MusicView : public OvView
{
    Q_OBJECT
    Q_PROPERTY(qreal playlistAlpha READ playlistAlpha WRITE setPlaylistAlpha)

public:
    static constexpr int TURN_DURATION = 600;
    static constexpr int SLIDE_DURATION = 350;
    static constexpr int FADE_DURATION = 300;
    // The cover's opacity while the details panel lies over it.
    static constexpr double DIMMED_COVER = 0.3;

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
    OvImage *songCover0() const { return m_songCover0; }
    OvImage *songCover1() const { return m_songCover1; }
    // songCover0 unless it is fully transparent, and the other one.
    OvImage *getForegroundCoverImage() const;
    OvImage *getBackgroundCoverImage() const;
    OvList *playlist() const { return m_playlist; }
    QWidget *albumCover() const { return m_albumCover; }
    QWidget *details() const { return m_details; }
    OvMP3PositionControl *positionSlider() const { return m_positionSlider; }

    int currentSongIndex() const { return m_currentSongIndex; }
    bool isNavigatingForward() const { return m_isNavigatingForward; }
    bool playWhenTransitionEnds() const { return m_playWhenTransitionEnds; }
    bool showParentTitle() const { return m_showParentTitle; }
    // A song before or after the current one; empty slots and entries that are no songs
    // are passed over.
    bool hasNextSong() const;
    bool hasPrevSong() const;
    // 0: the cover shows; 1: the playlist shows.
    qreal playlistAlpha() const { return m_playlistAlpha; }
    void setPlaylistAlpha(qreal alpha);
    qreal detailsAlpha() const;
    bool isTransitioning() const;
    // Ends a slide under way at once, and starts its song when one is due.
    void finishRunningSlide();

    // The song's cover: its href + "/webview" with its modification time.
    static QString getImageSource(const AssetVO &song);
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
    void onInfoClick();
    void playPause();
    void onPositionChange(int seconds);
    void onPlaylistSongSelect(int row);

Q_SIGNALS:
    // A slide between covers has ended.
    void coverTransitionEnded();

protected:
    void onMenuLogout() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using Slide = LayerSlide;

    QWidget *buildTitleContent();
    QWidget *buildActionContent();
    QWidget *buildAlbumCover(QWidget *parent);
    QWidget *buildDetails(QWidget *parent);
    QWidget *buildControls(QWidget *parent);
    QToolButton *controlButton(QWidget *parent, const QString &name, const QString &icon, int size,
                               const QString &accessibleKey);
    void buildEffects();
    Slide makeSlide(int from, bool left);

    QGraphicsOpacityEffect *opacityOf(QWidget *widget) const;
    std::shared_ptr<AudioVO> songAt(int index) const;
    int indexOfSong(const AssetVO *song) const;
    // The index of the nearest song before or after the current one; -1 when none.
    int neighbourIndex(bool forward) const;
    void putCover(OvImage *layer, const AssetVO::Ptr &song);
    void loadNextSongCover(bool forward);
    void ensureBackgroundImageIsNext(bool forward);

    // Without `start` the song only becomes the current one: shown, its row selected.
    void playSong(const std::shared_ptr<AudioVO> &song, bool forward, bool start = true);
    void navigate(bool forward);
    void onSlideFinished(const Slide &slide);
    void onCoverTransitionEnd();
    void onPlaybackComplete();
    void onPlaybackError();
    void listenToPlayer();
    void stopListeningToPlayer();

    void showListMode(bool list);
    void turnContent(QWidget *outgoing, QWidget *incoming, bool towardsList);
    void onTurnFinished();
    void selectCurrentRow();
    int rowOfSong(int index) const;
    void placeCoverParts();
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
    QWidget *m_albumCover = nullptr;
    OvImage *m_songCover0 = nullptr;
    OvImage *m_songCover1 = nullptr;
    QToolButton *m_infoBtn = nullptr;
    QWidget *m_details = nullptr;
    QWidget *m_detailsLabels = nullptr;
    QList<QLabel *> m_detailValues;
    OvList *m_playlist = nullptr;
    TurnSnapshot *m_turn = nullptr;
    OvSwipeRecognizer *m_swipes = nullptr;

    QWidget *m_mediaPlayerControls = nullptr;
    QToolButton *m_prev = nullptr;
    QToolButton *m_playPause = nullptr;
    QToolButton *m_next = nullptr;
    OvMP3PositionControl *m_positionSlider = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_duration = nullptr;
    QIcon m_playImage;
    QIcon m_pauseImage;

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

    QList<Slide> m_slides;
    QPointer<QAbstractAnimation> m_runningSlide;
    QParallelAnimationGroup *m_showListView = nullptr;
    QParallelAnimationGroup *m_showSongView = nullptr;
    QPropertyAnimation *m_showDetails = nullptr;
    QPropertyAnimation *m_hideDetails = nullptr;
    QPropertyAnimation *m_fadeCover = nullptr;
    QPropertyAnimation *m_showCover = nullptr;
    int m_turnDuration = TURN_DURATION;
    int m_slideDuration = SLIDE_DURATION;
    int m_fadeDuration = FADE_DURATION;
};

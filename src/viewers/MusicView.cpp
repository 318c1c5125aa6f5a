/*
 * Runs the music screen: a list of songs, a current index into it and a player are kept in step.
 * Next, previous, swipes and a song's end go through navigate(), which stops the player and slides
 * the covers; the slide's end reaches onCoverTransitionEnd(), which hands the neighbour to
 * playSong(). That method moves the index, shows the song and starts the player. A choice in the
 * playlist calls playSong() directly, without a slide. The player is listened to from init() until
 * dispose(), while a timer keeps the controls current.
 */
#include "viewers/MusicView.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "model/AudioVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "model/VektaMediaPlayerFormat.h"
#include "platform/ClockTimer.h"
#include "platform/ResourceManager.h"
#include "ui/media/OvMP3PositionControl.h"
#include "ui/media/TapListener.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/Spinner.h"
#include "viewers/LayerSlide.h"
#include "viewers/MP3AudioPlayer.h"
#include "viewers/MusicPlaybackErrorDialog.h"
#include "viewers/MusicViewMediator.h"
#include "viewers/TurnSnapshot.h"
#include "viewers/UnsupportedMusicDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcMusicView, "clients.mobile.common.view.components.MusicView", QtCriticalMsg)

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

MusicView::MusicView(QWidget *parent) : OvView(parent), m_audioPlayer(std::make_shared<MP3AudioPlayer>())
{
    setObjectName(QStringLiteral("musicView"));
    setViewMediatorClass<MusicViewMediator>();
    setBackButtonVisible(true);
    setNowPlayingButtonEnabled(false);
    setEnableTitleNavigation(true);
    setEnableAds(false);
    setTitleContent(buildTitleContent());
    setActionContent(buildActionContent());

    m_viewContent = new QWidget(contentArea());
    m_viewContent->setObjectName(QStringLiteral("viewContent"));
    m_viewContent->setAttribute(Qt::WA_StyledBackground);
    auto *fill = new QVBoxLayout(contentArea());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_viewContent);
    auto *column = new QVBoxLayout(m_viewContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The cover area and the playlist take turns in the same place.
    m_contentStack = new QWidget(m_viewContent);
    m_contentStack->setObjectName(QStringLiteral("contentStack"));
    auto *stack = new QVBoxLayout(m_contentStack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_cover = new MusicCoverView(m_contentStack);
    connect(m_cover, &MusicCoverView::swiped, this, &MusicView::onSwipe);
    connect(m_cover, &MusicCoverView::slideFinished, this, &MusicView::onCoverTransitionEnd);
    stack->addWidget(m_cover);
    m_playlist = new MusicPlaylistView(m_contentStack);
    m_playlist->hide();
    stack->addWidget(m_playlist);
    // The snapshot stays out of the layout: it lies over the stack, and showListMode() sets its
    // geometry when pictures are to turn.
    m_turn = new TurnSnapshot(m_contentStack);
    m_turn->hide();
    column->addWidget(m_contentStack, 1);
    m_controls = new MusicControls(m_viewContent);
    connect(m_controls, &MusicControls::previousClicked, this, &MusicView::onPrevClick);
    connect(m_controls, &MusicControls::playPauseClicked, this, &MusicView::playPause);
    connect(m_controls, &MusicControls::nextClicked, this, &MusicView::onNextClick);
    connect(m_controls, &MusicControls::positionChosen, this, &MusicView::onPositionChange);
    column->addWidget(m_controls);

    connect(m_playlist, &OvList::itemChosen, this, &MusicView::onPlaylistSongSelect);

    m_refreshTimer = new ClockTimer(this);
    m_refreshTimer->setInterval(MP3AudioPlayer::POSITION_TIMER_INTERVAL);
    connect(m_refreshTimer, &ClockTimer::timeout, this, &MusicView::refreshControls);

    // The animations act on the turn snapshot and their durations are set together with the
    // cover's, so both widgets must exist by now.
    buildTurns();
    addSearchMenuItem();
    addLogoutMenuItem();
    positionSlider()->setMediaPlayer(m_audioPlayer);
    updateTitle();
    refreshControls();
}

MusicView::~MusicView()
{
    stopListeningToPlayer();
}

QWidget *MusicView::buildTitleContent()
{
    auto *titles = new QWidget(this);
    titles->setObjectName(QStringLiteral("musicTitle"));
    auto *lines = new QVBoxLayout(titles);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    m_songNameTitle = MusicControls::plainLabel(titles, QStringLiteral("songNameTitle"));
    m_artistTitle = MusicControls::plainLabel(titles, QStringLiteral("artistTitle"));
    m_albumTitle = MusicControls::plainLabel(titles, QStringLiteral("albumTitle"));
    m_parentTitle = MusicControls::plainLabel(titles, QStringLiteral("parentTitle"));
    for (QLabel *label : {m_songNameTitle, m_artistTitle, m_albumTitle, m_parentTitle}) {
        label->setAlignment(Qt::AlignCenter);
        new TapListener(label, [this] { onTitleClick(); }); // a tap on any line is a title tap
        lines->addWidget(label);
    }
    return titles;
}

QWidget *MusicView::buildActionContent()
{
    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("musicActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_songBtn = new OvImage(actions);
    m_songBtn->setObjectName(QStringLiteral("songBtn"));
    m_songBtn->setFixedSize(40, 40);
    m_songBtn->setScaleMode(OvBitmapImage::ScaleMode::Zoom);
    m_songBtn->setAccessibleName(text(QStringLiteral("mobile.music.showSong")));
    m_songBtn->setCursor(Qt::PointingHandCursor);
    new TapListener(m_songBtn, [this] { onListClick(); });
    m_songBtn->hide();
    m_listBtn = MusicControls::button(actions, QStringLiteral("listBtn"),
                                                              QStringLiteral(":/images/music/list.svg"), 40,
                                                                             QStringLiteral("mobile.music.showList"));
    connect(m_listBtn, &QToolButton::clicked, this, &MusicView::onListClick);
    m_animation = buildActionAnimation(actions);
    row->addWidget(m_songBtn);
    row->addWidget(m_listBtn);
    row->addWidget(m_animation);
    return actions;
}

std::shared_ptr<MediaCollectionVO> MusicView::mediaCollection() const
{
    return data().value<std::shared_ptr<MediaCollectionVO>>();
}

// --- player -------------------------------------------------------------------------------

void MusicView::setAudioPlayer(std::shared_ptr<IMediaPlayer> player)
{
    if (player == m_audioPlayer)
        return;
    // Kept before stopListeningToPlayer() clears the flag, so that a player swapped in on an
    // active screen is heard at once and one swapped in on an inactive screen is not.
    const bool listening = m_listening;
    stopListeningToPlayer();
    m_audioPlayer = std::move(player);
    positionSlider()->setMediaPlayer(m_audioPlayer);
    if (listening)
        listenToPlayer();
    refreshControls();
}

void MusicView::listenToPlayer()
{
    // The flag is set even without a player, so that setAudioPlayer() connects a later one.
    // Connections that exist are left alone: a second pair would make a single song's end call
    // navigate() twice.
    m_listening = true;
    if (!m_audioPlayer || !m_playerConnections.isEmpty())
        return;
    m_playerConnections = {
        connect(m_audioPlayer.get(), &IMediaPlayer::playbackComplete, this, &MusicView::onPlaybackComplete),
        connect(m_audioPlayer.get(), &IMediaPlayer::mediaPlayerError, this, &MusicView::onPlaybackError)};
}

void MusicView::stopListeningToPlayer()
{
    m_listening = false;
    for (const QMetaObject::Connection &connection : std::as_const(m_playerConnections))
        disconnect(connection);
    m_playerConnections.clear();
}

void MusicView::init()
{
    listenToPlayer();
    m_refreshTimer->start();
    refreshControls();
}

void MusicView::dispose()
{
    stopListeningToPlayer();
    m_refreshTimer->stop();
    m_animation->stop();
    m_animation->hide();
    // Nothing more is played once the screen is left: a slide under way stops where it is.
    m_playWhenTransitionEnds = false;
    m_cover->stopSlide();
}

void MusicView::onPlaybackComplete()
{
    navigate(true);
}

void MusicView::onPlaybackError()
{
    MusicPlaybackErrorDialog::report(*m_audioPlayer);
}

// --- song list ----------------------------------------------------------------------------

void MusicView::setSongs(std::shared_ptr<AssetList> songs)
{
    m_songs = std::move(songs);
    m_playlist->setCollection(m_songs);
    const std::shared_ptr<MultimediaAssetVO> playing = m_audioPlayer ? m_audioPlayer->mediaSource() : nullptr;
    // With nothing in the player the index keeps its value, 0 at first, so on a fresh screen entry
    // 0 counts as the current one.
    if (m_songs && playing) {
        m_currentSongIndex = indexOfSong(playing.get());
        // A slide under way brings its own neighbour in; its end loads the next one.
        if (hasNextSong() && !isTransitioning())
            loadNextSongCover(true);
    }
    selectCurrentRow();
    refreshControls();
}

std::shared_ptr<AudioVO> MusicView::songAt(int index) const
{
    return m_songs ? std::dynamic_pointer_cast<AudioVO>(m_songs->at(index)) : nullptr;
}

int MusicView::indexOfSong(const AssetVO *song) const
{
    return m_songs && song ? int(m_songs->indexOf(song)) : -1;
}

int MusicView::neighbourIndex(bool forward) const
{
    if (!m_songs)
        return -1;
    // A slot whose page has not arrived, or an entry of another kind, is no neighbour.
    const int n = int(m_songs->size());
    // From index 3 in a list of six whose slot 4 is empty, the forward search skips 4 and returns
    // 5. An index of -1, for a playing song that is not in the list, starts the forward search at
    // 0 and ends the backward one at once, so there can be a next song but no previous one.
    for (int i = m_currentSongIndex + (forward ? 1 : -1); i >= 0 && i < n; i += forward ? 1 : -1) {
        if (songAt(i))
            return i;
    }
    return -1;
}

bool MusicView::hasNextSong() const
{
    return neighbourIndex(true) >= 0;
}

bool MusicView::hasPrevSong() const
{
    return neighbourIndex(false) >= 0;
}

void MusicView::selectCurrentRow()
{
    m_playlist->selectSong(m_currentSongIndex);
}

// --- covers -------------------------------------------------------------------------------

void MusicView::setContentLoader(IContentLoader *loader)
{
    m_cover->setContentLoader(loader);
    m_songBtn->setContentLoader(loader);
}

void MusicView::loadNextSongCover(bool forward)
{
    if (const std::shared_ptr<AudioVO> song = songAt(neighbourIndex(forward)))
        MusicCoverView::putCover(getBackgroundCoverImage(), song);
}

void MusicView::ensureBackgroundImageIsNext(bool forward)
{
    // The cover loaded ahead belongs to the direction last travelled, so going forward and then
    // back finds the wrong neighbour here. The comparison avoids loading the right one again.
    const std::shared_ptr<AudioVO> song = songAt(neighbourIndex(forward));
    if (song && getBackgroundCoverImage()->asset() != song)
        MusicCoverView::putCover(getBackgroundCoverImage(), song);
}

// --- playing ------------------------------------------------------------------------------

void MusicView::showMusicView()
{
    const std::shared_ptr<MediaCollectionVO> collection = mediaCollection();
    if (collection && collection->startAsset() && collection->autoStart()) {
        if (!m_audioPlayer || !m_audioPlayer->isPlaying())
            playStartAsset();
    } else {
        showPlaylist();
    }
}

void MusicView::playStartAsset()
{
    const std::shared_ptr<MediaCollectionVO> collection = mediaCollection();
    const AssetVO::Ptr start = collection ? collection->startAsset() : nullptr;
    // The cover is set even for a start asset that is no song; the cast then gives null and
    // playSong() returns without touching the player.
    MusicCoverView::putCover(getForegroundCoverImage(), start);
    playSong(std::dynamic_pointer_cast<AudioVO>(start), true);
}

void MusicView::showPlaylist()
{
    showListMode(true);
    const std::shared_ptr<MediaCollectionVO> collection = mediaCollection();
    QString name;
    if (const AssetVO::Ptr node = collection ? collection->dataProviderAsset() : nullptr)
        name = node->name();
    else if (const auto results = collection ? collection->dataProviderResults() : nullptr)
        name = results->query();
    m_parentTitle->setText(name);
    // Puts the collection's name or search query in place of the song's lines until playSong()
    // clears the flag.
    m_showParentTitle = true;
    updateTitle();
}

void MusicView::resumeSession()
{
    // Unlike playSong(), this path sends the player no command: it takes over the song and finds
    // its place in the list, which is -1 when the list does not hold it.
    const auto song = std::dynamic_pointer_cast<AudioVO>(m_audioPlayer ? m_audioPlayer->mediaSource() : nullptr);
    MusicCoverView::putCover(getForegroundCoverImage(), song);
    m_currentSongIndex = indexOfSong(song.get());
    if (hasNextSong())
        loadNextSongCover(true);
    showSong(song);
    selectCurrentRow();
    refreshControls();
}

void MusicView::playSong(const std::shared_ptr<AudioVO> &song, bool forward, bool start)
{
    if (!song || !m_audioPlayer)
        return;
    // Stopping comes first even when `start` is false, so the former song does not sound on under
    // the new title.
    m_audioPlayer->stop();
    m_currentSongIndex = indexOfSong(song.get());
    m_showParentTitle = false;
    showSong(song);
    selectCurrentRow();
    // A song of another format still becomes the current one, with its title, its row and its
    // neighbour's cover; it just opens the dialog in place of playback.
    if (start && song->mimeType() == VektaMediaPlayerFormat::MP3_MIME_TYPE) {
        m_audioPlayer->setMediaSource(song);
        m_audioPlayer->playback();
    } else if (start) {
        (new UnsupportedMusicDialog)->open();
    }
    if (forward ? hasNextSong() : hasPrevSong())
        loadNextSongCover(forward);
    refreshControls();
}

void MusicView::onNextClick()
{
    navigate(true);
}

void MusicView::onPrevClick()
{
    navigate(false);
}

// Say song 2 plays and Next is tapped twice in quick succession. The first tap stops 2 and starts
// the slide to 3. The second ends that slide early: with m_passOver set, onCoverTransitionEnd()
// calls playSong() with `start` false, so the index becomes 3 in silence, and a slide to 4 begins.
// If 3 is the last song, playSong() runs again and 3 plays after all.
void MusicView::navigate(bool forward)
{
    // A slide under way ends first on its song, which plays only when this tap goes nowhere.
    const bool cutShort = isTransitioning();
    m_passOver = cutShort;
    finishRunningSlide();
    m_passOver = false;
    // Tested after the cut slide has ended, because its end moves the current index.
    if (forward ? !hasNextSong() : !hasPrevSong()) {
        if (cutShort)
            playSong(songAt(m_currentSongIndex), m_isNavigatingForward);
        return;
    }
    if (m_audioPlayer)
        m_audioPlayer->stop();
    ensureBackgroundImageIsNext(forward);
    // Both values must be in place before slide(): the slide's end reads them, and with a duration
    // of 0 it can come during the call.
    m_isNavigatingForward = forward;
    m_playWhenTransitionEnds = true;
    qCDebug(lcMusicView) << "slide to the" << (forward ? "next" : "previous") << "song";
    m_cover->slide(forward);
}

void MusicView::onCoverTransitionEnd()
{
    // dispose() and onMenuLogout() clear the flag, so a slide that ends afterwards plays nothing,
    // though the signal below still goes out.
    if (m_playWhenTransitionEnds) {
        m_playWhenTransitionEnds = false;
        playSong(songAt(neighbourIndex(m_isNavigatingForward)), m_isNavigatingForward, !m_passOver);
    }
    Q_EMIT coverTransitionEnded();
}

void MusicView::playPause()
{
    if (!m_audioPlayer)
        return;
    if (m_audioPlayer->isPlaying())
        m_audioPlayer->pause();
    else
        m_audioPlayer->playback();
    refreshControls();
}

void MusicView::onPositionChange(int seconds)
{
    if (m_audioPlayer)
        m_audioPlayer->setCurrentPosition(seconds);
    refreshControls();
}

void MusicView::onSwipe(int offsetX)
{
    // Refused as soon as the alpha leaves 0, so also during a turn, and until a turn back has
    // reached 0 again.
    if (m_playlistAlpha != 0.0)
        return;
    navigate(offsetX == -1);
}

void MusicView::onPlaylistSongSelect(int row)
{
    // Also the current song: it starts again from its beginning.
    playSong(m_playlist->songAtRow(row), true);
}

// --- cover view and list view -------------------------------------------------------------

void MusicView::onListClick()
{
    if (const AssetVO::Ptr song = m_audioPlayer ? m_audioPlayer->mediaSource() : nullptr)
        MusicCoverView::putCover(getForegroundCoverImage(), song);
    showListMode(m_playlistAlpha != 1.0);
}

void MusicView::setPlaylistAlpha(qreal alpha)
{
    // Stores the number and repaints nothing; the animations write it through the playlistAlpha
    // property, and onSwipe() and onListClick() read it to tell which view shows.
    m_playlistAlpha = alpha;
}

void MusicView::buildTurns()
{
    // The turns between the cover and the playlist: the card turns one way to the list and
    // back the other way, while the playlist's alpha follows.
    const auto turn = [this](const QString &name, qreal endAngle, qreal fromAlpha, qreal toAlpha) {
        // Builds one direction as a group that runs angle and alpha together: the way to the list
        // takes the angle from 0 to 180 and the alpha from 0 to 1, the way back takes the angle
        // from 0 to -180 and the alpha from 1 to 0.
        auto *group = new QParallelAnimationGroup(this);
        group->setObjectName(name);
        QPropertyAnimation *angle = LayerSlide::makePart(m_turn, "angle", name + QStringLiteral("Turn"), group);
        angle->setStartValue(0.0);
        angle->setEndValue(endAngle);
        angle->setEasingCurve(QEasingCurve::InOutQuad);
        QPropertyAnimation *alpha = LayerSlide::makePart(this, "playlistAlpha", name + QStringLiteral("Fade"), group);
        alpha->setStartValue(fromAlpha);
        alpha->setEndValue(toAlpha);
        group->addAnimation(angle);
        group->addAnimation(alpha);
        connect(group, &QAbstractAnimation::finished, this, &MusicView::onTurnFinished);
        return group;
    };
    m_showListView = turn(QStringLiteral("showListView"), 180.0, 0.0, 1.0);
    m_showSongView = turn(QStringLiteral("showSongView"), -180.0, 1.0, 0.0);
    setEffectDurations(m_turnDuration, SLIDE_DURATION, FADE_DURATION);
}

void MusicView::setEffectDurations(int turnMs, int slideMs, int fadeMs)
{
    m_turnDuration = qMax(0, turnMs);
    for (QAbstractAnimation *turn :
         {static_cast<QAbstractAnimation *>(m_showListView), static_cast<QAbstractAnimation *>(m_showSongView)}) {
        for (auto *part : turn->findChildren<QPropertyAnimation *>())
            part->setDuration(m_turnDuration);
    }
    m_cover->setEffectDurations(slideMs, fadeMs);
}

// The real widgets swap at once; what turns is a pair of still pictures lying over them, so the
// incoming view is already in place when onTurnFinished() hides the pictures.
void MusicView::showListMode(bool list)
{
    // A turn under way ends where it was going.
    for (QAbstractAnimation *turn :
         {static_cast<QAbstractAnimation *>(m_showListView), static_cast<QAbstractAnimation *>(m_showSongView)}) {
        // Jumping to the end, unlike stop(), writes the final angle and alpha and makes the group
        // emit finished, so onTurnFinished() puts the old pictures away before new ones are taken.
        if (turn->state() != QAbstractAnimation::Stopped)
            turn->setCurrentTime(turn->totalDuration());
    }
    QWidget *outgoing = list ? static_cast<QWidget *>(m_cover) : m_playlist;
    QWidget *incoming = list ? static_cast<QWidget *>(m_playlist) : m_cover;
    // No pictures are made for a turn of length 0, a screen that is not visible or an outgoing
    // view that is hidden already. The animation is started in any case, since it carries the
    // alpha to its final value.
    const bool snapshots = m_turnDuration > 0 && isVisible() && !outgoing->isHidden();
    // Grabbed before hide(), while the outgoing view still has its place in the layout.
    const QPixmap front = snapshots ? outgoing->grab() : QPixmap();
    outgoing->hide();
    incoming->show();
    m_listBtn->setVisible(!list);
    m_songBtn->setVisible(list);
    if (list)
        selectCurrentRow();
    QPixmap back;
    if (snapshots) {
        // show() leaves the new arrangement to a later layout pass; forcing it now gives the
        // incoming view its proper size before the grab.
        m_contentStack->layout()->activate();
        if (list)
            m_playlist->layoutNow();
        back = incoming->grab();
        m_turn->setGeometry(m_contentStack->rect());
        m_turn->setFaces(front, back);
        m_turn->show();
        m_turn->raise();
    }
    (list ? m_showListView : m_showSongView)->start();
}

void MusicView::onTurnFinished()
{
    m_turn->hide();
    m_turn->clear();
}

// --- title, details and controls ----------------------------------------------------------

void MusicView::showSong(const std::shared_ptr<AudioVO> &song)
{
    m_shownSong = song;
    details()->showSong(song);
    // resumeSession() can pass null; the button then falls back on the bundled music icon.
    if (song)
        m_songBtn->setSource(OvImageSource::url(MusicCoverView::getImageSource(*song)));
    else
        m_songBtn->setSource(OvImageSource(QIcon(QStringLiteral(":/images/icons/music.svg")).pixmap(40, 40)));
    m_songBtn->setAsset(song);
    updateTitle();
    m_cover->placeParts();
}

void MusicView::updateTitle()
{
    const QString songName = m_shownSong ? m_shownSong->songName() : QString();
    const QString artist = m_shownSong ? m_shownSong->artist() : QString();
    const QString album = m_shownSong ? m_shownSong->album() : QString();
    m_songNameTitle->setText(songName);
    m_artistTitle->setText(artist);
    m_albumTitle->setText(album);
    // A song with an artist but no album shows two lines, since empty ones are hidden. With the
    // parent title on, the three song lines give way to it, and the view's own title follows the
    // same choice.
    m_songNameTitle->setVisible(!m_showParentTitle);
    m_artistTitle->setVisible(!m_showParentTitle && !artist.isEmpty());
    m_albumTitle->setVisible(!m_showParentTitle && !album.isEmpty());
    m_parentTitle->setVisible(m_showParentTitle);
    setTitle(m_showParentTitle ? m_parentTitle->text() : songName);
}

void MusicView::refreshControls()
{
    // The length from the song's own data, 0 when no song is shown, goes along with the player,
    // which may be null.
    const double listed = m_shownSong ? m_shownSong->duration().toDouble() : 0;
    m_controls->refresh(m_audioPlayer.get(), listed, hasPrevSong(), hasNextSong());
}

void MusicView::onViewResize()
{
    details()->fitWindowWidth(window()->width());
    m_cover->placeParts();
}

// --- events -------------------------------------------------------------------------------

void MusicView::onMenuLogout()
{
    // Paused, and no slide's song to come, the player is given up when the logout takes
    // the screen away, not handed to the shell.
    if (m_audioPlayer)
        m_audioPlayer->pause();
    // Cleared before the base class goes on with the logout, so a slide that ends meanwhile does
    // not start the player again.
    m_playWhenTransitionEnds = false;
    OvView::onMenuLogout();
}

void MusicView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    onViewResize();
}

#include "viewers/MusicView.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "model/AudioVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "model/VektaMediaPlayerFormat.h"
#include "platform/ClockTimer.h"
#include "platform/ResourceManager.h"
#include "remote/ToolBox.h"
#include "ui/lists/OvList.h"
#include "ui/media/OvMP3PositionControl.h"
#include "ui/media/OvSwipeRecognizer.h"
#include "ui/media/TapListener.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/Spinner.h"
#include "viewers/LayerSlide.h"
#include "viewers/MP3AudioPlayer.h"
#include "viewers/MusicPlaybackErrorDialog.h"
#include "viewers/MusicViewInnerClass0.h"
#include "viewers/MusicViewMediator.h"
#include "viewers/TurnSnapshot.h"
#include "viewers/UnsupportedMusicDialog.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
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

QLabel *plainLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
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
    stack->addWidget(buildAlbumCover(m_contentStack));
    m_playlist = new OvList(m_contentStack);
    m_playlist->setObjectName(QStringLiteral("playlist"));
    m_playlist->setItemRenderer<MusicViewInnerClass0>();
    m_playlist->setRowHeight(MusicViewInnerClass0::ROW_HEIGHT);
    m_playlist->hide();
    stack->addWidget(m_playlist);
    m_turn = new TurnSnapshot(m_contentStack);
    m_turn->hide();
    column->addWidget(m_contentStack, 1);
    column->addWidget(buildControls(m_viewContent));

    // Only the user's choice of a row plays it; the screen moves the selection itself.
    connect(m_playlist, &OvList::itemChosen, this, &MusicView::onPlaylistSongSelect);

    m_refreshTimer = new ClockTimer(this);
    m_refreshTimer->setInterval(MP3AudioPlayer::POSITION_TIMER_INTERVAL);
    connect(m_refreshTimer, &ClockTimer::timeout, this, &MusicView::refreshControls);

    buildEffects();
    addSearchMenuItem();
    addLogoutMenuItem();
    m_positionSlider->setMediaPlayer(m_audioPlayer);
    updateTitle();
    refreshControls();
}

MusicView::~MusicView()
{
    stopListeningToPlayer();
    for (const Slide &slide : std::as_const(m_slides))
        slide.group->disconnect(this);
}

QWidget *MusicView::buildTitleContent()
{
    auto *titles = new QWidget(this);
    titles->setObjectName(QStringLiteral("musicTitle"));
    auto *lines = new QVBoxLayout(titles);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    m_songNameTitle = plainLabel(titles, QStringLiteral("songNameTitle"));
    m_artistTitle = plainLabel(titles, QStringLiteral("artistTitle"));
    m_albumTitle = plainLabel(titles, QStringLiteral("albumTitle"));
    m_parentTitle = plainLabel(titles, QStringLiteral("parentTitle"));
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
    m_listBtn =
        controlButton(actions, QStringLiteral("listBtn"), QStringLiteral(":/images/music/list.svg"), 40,
                                                                         QStringLiteral("mobile.music.showList"));
    connect(m_listBtn, &QToolButton::clicked, this, &MusicView::onListClick);
    m_animation = new Spinner(actions);
    m_animation->setObjectName(QStringLiteral("animation"));
    m_animation->setAutoPlay(false);
    m_animation->setSpinnerSize(32);
    m_animation->setTickWidth(4);
    m_animation->setTickColor(Qt::white);
    m_animation->hide();
    row->addWidget(m_songBtn);
    row->addWidget(m_listBtn);
    row->addWidget(m_animation);
    return actions;
}

QToolButton *MusicView::controlButton(QWidget *parent, const QString &name, const QString &icon, int size,
                                      const QString &accessibleKey)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(size, size));
    button->setAccessibleName(text(accessibleKey));
    return button;
}

QWidget *MusicView::buildAlbumCover(QWidget *parent)
{
    m_albumCover = new QWidget(parent);
    m_albumCover->setObjectName(QStringLiteral("albumCover"));
    m_albumCover->installEventFilter(this);
    // Swipes belong to the cover area as a whole.
    LayerSlide::makeLayers(m_albumCover, QStringLiteral("songCover"), m_songCover0, m_songCover1);

    m_infoBtn =
        controlButton(m_albumCover, QStringLiteral("infoBtn"), QStringLiteral(":/images/music/info.svg"), 48,
                                                                              QStringLiteral("mobile.music.info"));
    connect(m_infoBtn, &QToolButton::clicked, this, &MusicView::onInfoClick);
    buildDetails(m_albumCover);

    m_swipes = new OvSwipeRecognizer(m_albumCover);
    connect(m_swipes, &OvSwipeRecognizer::swiped, this, [this](int offsetX, int) { onSwipe(offsetX); });
    return m_albumCover;
}

QWidget *MusicView::buildDetails(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    m_details = panel;
    panel->setObjectName(QStringLiteral("details"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setGraphicsEffect(new QGraphicsOpacityEffect(panel));
    opacityOf(panel)->setOpacity(0.0);
    panel->hide();
    auto *row = new QHBoxLayout(panel);
    // With the values' width from onViewResize the panel leaves 4 pixels each side.
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    m_detailsLabels = new QWidget(panel);
    m_detailsLabels->setObjectName(QStringLiteral("detailsLabels"));
    auto *captions = new QVBoxLayout(m_detailsLabels);
    captions->setContentsMargins(0, 0, 0, 0);
    auto *values = new QVBoxLayout;
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("songNameDetail"), QStringLiteral("mobile.music.details.song")},
         {QStringLiteral("artistDetail"), QStringLiteral("mobile.music.details.artist")},
          {QStringLiteral("albumDetail"), QStringLiteral("mobile.music.details.album")},
           {QStringLiteral("durationDetail"), QStringLiteral("mobile.music.details.duration")}};
    for (const auto &[name, captionKey] : fields) {
        QLabel *caption = plainLabel(m_detailsLabels, name + QStringLiteral("Caption"));
        caption->setProperty("class", QStringLiteral("detailsCaption"));
        caption->setText(text(captionKey));
        captions->addWidget(caption);
        QLabel *value = plainLabel(panel, name);
        value->setProperty("class", QStringLiteral("detailsValue"));
        values->addWidget(value);
        m_detailValues.append(value);
    }
    row->addWidget(m_detailsLabels);
    row->addLayout(values);
    return panel;
}

QWidget *MusicView::buildControls(QWidget *parent)
{
    m_mediaPlayerControls = new QWidget(parent);
    m_mediaPlayerControls->setObjectName(QStringLiteral("mediaPlayerControls"));
    m_mediaPlayerControls->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_mediaPlayerControls);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);

    auto *timeline = new QHBoxLayout;
    timeline->setSpacing(8);
    m_position = plainLabel(m_mediaPlayerControls, QStringLiteral("position"));
    m_duration = plainLabel(m_mediaPlayerControls, QStringLiteral("duration"));
    m_positionSlider = new OvMP3PositionControl(m_mediaPlayerControls);
    connect(m_positionSlider, &OvMP3PositionControl::valueCommitted, this, &MusicView::onPositionChange);
    timeline->addWidget(m_position);
    timeline->addWidget(m_positionSlider, 1);
    timeline->addWidget(m_duration);
    column->addLayout(timeline);

    auto *buttons = new QWidget(m_mediaPlayerControls);
    buttons->setObjectName(QStringLiteral("playerButtons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);
    m_playImage = QIcon(QStringLiteral(":/images/viewers/play.svg"));
    m_pauseImage = QIcon(QStringLiteral(":/images/viewers/pause.svg"));
    m_prev = controlButton(buttons, QStringLiteral("prev"), QStringLiteral(":/images/music/prev.svg"), 48,
                                                                           QStringLiteral("mobile.music.previous"));
    m_playPause =
        controlButton(buttons, QStringLiteral("playPause"), QString(), 64, QStringLiteral("mobile.music.play"));
    m_next = controlButton(buttons, QStringLiteral("next"), QStringLiteral(":/images/music/next.svg"), 48,
                                                                           QStringLiteral("mobile.music.next"));
    connect(m_prev, &QToolButton::clicked, this, &MusicView::onPrevClick);
    connect(m_playPause, &QToolButton::clicked, this, &MusicView::playPause);
    connect(m_next, &QToolButton::clicked, this, &MusicView::onNextClick);
    row->addStretch(1);
    row->addWidget(m_prev);
    row->addWidget(m_playPause);
    row->addWidget(m_next);
    row->addStretch(1);
    column->addWidget(buttons);
    return m_mediaPlayerControls;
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
    const bool listening = m_listening;
    stopListeningToPlayer();
    m_audioPlayer = std::move(player);
    m_positionSlider->setMediaPlayer(m_audioPlayer);
    if (listening)
        listenToPlayer();
    refreshControls();
}

void MusicView::listenToPlayer()
{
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
    if (QAbstractAnimation *running = m_runningSlide) {
        m_runningSlide.clear();
        running->stop();
    }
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

int MusicView::rowOfSong(int index) const
{
    if (!m_songs || index < 0)
        return -1;
    if (!m_songs->isFiltered())
        return index;
    for (int row = 0; row < int(m_songs->length()); ++row) {
        if (m_songs->sourceIndexOf(row) == index)
            return row;
    }
    return -1;
}

void MusicView::selectCurrentRow()
{
    const int row = rowOfSong(m_currentSongIndex);
    m_playlist->setSelectedIndex(row);
    if (row >= 0 && !m_playlist->isHidden())
        m_playlist->ensureIndexIsVisible(row);
}

// --- covers -------------------------------------------------------------------------------

QGraphicsOpacityEffect *MusicView::opacityOf(QWidget *widget) const
{
    return static_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
}

OvImage *MusicView::getForegroundCoverImage() const
{
    return opacityOf(m_songCover0)->opacity() != 0.0 ? m_songCover0 : m_songCover1;
}

OvImage *MusicView::getBackgroundCoverImage() const
{
    return getForegroundCoverImage() == m_songCover0 ? m_songCover1 : m_songCover0;
}

QString MusicView::getImageSource(const AssetVO &song)
{
    return ToolBox::buildURL(song.href()
                             + QStringLiteral("/webview"), {{QStringLiteral("lastModified"), song.lastModified()}});
}

void MusicView::setContentLoader(IContentLoader *loader)
{
    for (OvImage *image : {m_songCover0, m_songCover1, m_songBtn})
        image->setContentLoader(loader);
}

void MusicView::putCover(OvImage *layer, const AssetVO::Ptr &song)
{
    const bool isSong = bool(std::dynamic_pointer_cast<AudioVO>(song));
    layer->setSource(isSong ? OvImageSource::url(getImageSource(*song)) : OvImageSource());
    layer->setAsset(isSong ? song : nullptr);
}

void MusicView::loadNextSongCover(bool forward)
{
    if (const std::shared_ptr<AudioVO> song = songAt(neighbourIndex(forward)))
        putCover(getBackgroundCoverImage(), song);
}

void MusicView::ensureBackgroundImageIsNext(bool forward)
{
    const std::shared_ptr<AudioVO> song = songAt(neighbourIndex(forward));
    if (song && getBackgroundCoverImage()->asset() != song)
        putCover(getBackgroundCoverImage(), song);
}

void MusicView::placeCoverParts()
{
    const QRect area = m_albumCover->rect();
    const QSize pixels = area.size() * m_albumCover->devicePixelRatioF();
    for (OvImage *layer : {m_songCover0, m_songCover1}) {
        layer->setGeometry(area);
        layer->setDecodeSize(pixels);
    }
    const QSize info = m_infoBtn->sizeHint();
    m_infoBtn->setGeometry(area.width() - info.width() - 8, 8, info.width(), info.height());
    m_details->adjustSize();
    const QSize panel = m_details->size();
    m_details->move((area.width() - panel.width()) / 2, qMax(0, area.height() - panel.height() - 12));
    m_infoBtn->raise();
    m_details->raise();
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
    putCover(getForegroundCoverImage(), start);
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
    m_showParentTitle = true;
    updateTitle();
}

void MusicView::resumeSession()
{
    const auto song = std::dynamic_pointer_cast<AudioVO>(m_audioPlayer ? m_audioPlayer->mediaSource() : nullptr);
    putCover(getForegroundCoverImage(), song);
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
    m_audioPlayer->stop();
    m_currentSongIndex = indexOfSong(song.get());
    m_showParentTitle = false;
    showSong(song);
    selectCurrentRow();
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

void MusicView::navigate(bool forward)
{
    // A slide under way ends first on its song, which plays only when this tap goes nowhere.
    const bool cutShort = isTransitioning();
    m_passOver = cutShort;
    finishRunningSlide();
    m_passOver = false;
    if (forward ? !hasNextSong() : !hasPrevSong()) {
        if (cutShort)
            playSong(songAt(m_currentSongIndex), m_isNavigatingForward);
        return;
    }
    if (m_audioPlayer)
        m_audioPlayer->stop();
    ensureBackgroundImageIsNext(forward);
    m_isNavigatingForward = forward;
    m_playWhenTransitionEnds = true;
    // The fades of the details button would fight the slide over the layers' opacity.
    m_fadeCover->stop();
    m_showCover->stop();
    const int from = getForegroundCoverImage() == m_songCover0 ? 0 : 1;
    for (const Slide &slide : std::as_const(m_slides)) {
        if (slide.outgoing != (from == 0 ? m_songCover0 : m_songCover1) || (slide.towards < 0) != forward)
            continue;
        const int width = qMax(1, m_albumCover->width());
        slide.prepare(width);
        m_infoBtn->raise();
        m_details->raise();
        qCDebug(lcMusicView) << "slide" << slide.group->objectName();
        m_runningSlide = slide.group;
        slide.group->start();
        return;
    }
}

bool MusicView::isTransitioning() const
{
    return m_runningSlide && m_runningSlide->state() != QAbstractAnimation::Stopped;
}

void MusicView::finishRunningSlide()
{
    // Jumping to the end applies every end value and raises the slide's end.
    if (isTransitioning())
        m_runningSlide->setCurrentTime(m_runningSlide->totalDuration());
}

void MusicView::onSlideFinished(const Slide &slide)
{
    if (m_runningSlide != slide.group)
        return; // stopped when the screen was left
    m_runningSlide.clear();
    slide.settle();
    onCoverTransitionEnd();
}

void MusicView::onCoverTransitionEnd()
{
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
    if (m_playlistAlpha != 0.0)
        return;
    navigate(offsetX == -1);
}

void MusicView::onPlaylistSongSelect(int row)
{
    // Also the current song: it starts again from its beginning.
    playSong(std::dynamic_pointer_cast<AudioVO>(m_playlist->model()->itemAt(row).value<AssetVO::Ptr>()), true);
}

// --- cover view and list view -------------------------------------------------------------

void MusicView::onListClick()
{
    if (const AssetVO::Ptr song = m_audioPlayer ? m_audioPlayer->mediaSource() : nullptr)
        putCover(getForegroundCoverImage(), song);
    showListMode(m_playlistAlpha != 1.0);
}

void MusicView::setPlaylistAlpha(qreal alpha)
{
    m_playlistAlpha = alpha;
}

void MusicView::showListMode(bool list)
{
    // A turn under way ends where it was going.
    for (QAbstractAnimation *turn :
         {static_cast<QAbstractAnimation *>(m_showListView), static_cast<QAbstractAnimation *>(m_showSongView)}) {
        if (turn->state() != QAbstractAnimation::Stopped)
            turn->setCurrentTime(turn->totalDuration());
    }
    QWidget *outgoing = list ? m_albumCover : m_playlist;
    QWidget *incoming = list ? static_cast<QWidget *>(m_playlist) : m_albumCover;
    const bool snapshots = m_turnDuration > 0 && isVisible() && !outgoing->isHidden();
    const QPixmap front = snapshots ? outgoing->grab() : QPixmap();
    outgoing->hide();
    incoming->show();
    m_listBtn->setVisible(!list);
    m_songBtn->setVisible(list);
    if (list)
        selectCurrentRow();
    QPixmap back;
    if (snapshots) {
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

void MusicView::onInfoClick()
{
    OvImage *target = getForegroundCoverImage();
    for (QPropertyAnimation *fade : {m_fadeCover, m_showCover, m_showDetails, m_hideDetails})
        fade->stop();
    m_fadeCover->setTargetObject(opacityOf(target));
    m_showCover->setTargetObject(opacityOf(target));
    const qreal panel = detailsAlpha();
    (panel == 0.0 ? m_fadeCover : m_showCover)->start();
    if (panel == 1.0) {
        m_hideDetails->start();
    } else {
        m_details->show();
        m_details->raise();
        m_showDetails->start();
    }
}

qreal MusicView::detailsAlpha() const
{
    return opacityOf(m_details)->opacity();
}

// --- effects ------------------------------------------------------------------------------

void MusicView::buildEffects()
{
    m_slides = {makeSlide(0, true), makeSlide(1, true), makeSlide(0, false), makeSlide(1, false)};
    for (const Slide &slide : std::as_const(m_slides))
        connect(slide.group, &QAbstractAnimation::finished, this, [this, slide] { onSlideFinished(slide); });

    // The turns between the cover and the playlist: the card turns one way to the list and
    // back the other way, while the playlist's alpha follows.
    const auto turn = [this](const QString &name, qreal endAngle, qreal fromAlpha, qreal toAlpha) {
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

    m_showDetails = LayerSlide::makePart(opacityOf(m_details), "opacity", QStringLiteral("showDetails"), this);
    m_showDetails->setEndValue(1.0);
    m_hideDetails = LayerSlide::makePart(opacityOf(m_details), "opacity", QStringLiteral("hideDetails"), this);
    m_hideDetails->setEndValue(0.0);
    connect(m_hideDetails, &QAbstractAnimation::finished, m_details, &QWidget::hide);
    // Their target is the foreground layer at the moment of the tap.
    m_fadeCover = LayerSlide::makePart(opacityOf(m_songCover0), "opacity", QStringLiteral("fadeCover"), this);
    m_fadeCover->setEndValue(DIMMED_COVER);
    m_showCover = LayerSlide::makePart(opacityOf(m_songCover0), "opacity", QStringLiteral("showCover"), this);
    m_showCover->setEndValue(1.0);
    setEffectDurations(m_turnDuration, m_slideDuration, m_fadeDuration);
}

MusicView::Slide MusicView::makeSlide(int from, bool left)
{
    const QString name =
        QStringLiteral("slideCover%1%2").arg(from).arg(left ? QStringLiteral("Left") : QStringLiteral("Right"));
    return LayerSlide::make(this, name, from == 0 ? m_songCover0 : m_songCover1, from,
                            from == 0 ? m_songCover1 : m_songCover0, left);
}

void MusicView::setEffectDurations(int turnMs, int slideMs, int fadeMs)
{
    m_turnDuration = qMax(0, turnMs);
    m_slideDuration = qMax(0, slideMs);
    m_fadeDuration = qMax(0, fadeMs);
    for (const Slide &slide : std::as_const(m_slides)) {
        for (auto *part : slide.group->findChildren<QPropertyAnimation *>()) {
            if (!part->objectName().contains(QLatin1String("BringBack")))
                part->setDuration(m_slideDuration);
        }
    }
    for (QAbstractAnimation *turn :
         {static_cast<QAbstractAnimation *>(m_showListView), static_cast<QAbstractAnimation *>(m_showSongView)}) {
        for (auto *part : turn->findChildren<QPropertyAnimation *>())
            part->setDuration(m_turnDuration);
    }
    for (QPropertyAnimation *fade : {m_showDetails, m_hideDetails, m_fadeCover, m_showCover})
        fade->setDuration(m_fadeDuration);
}

// --- title, details and controls ----------------------------------------------------------

void MusicView::showSong(const std::shared_ptr<AudioVO> &song)
{
    m_shownSong = song;
    const QStringList values =
        song ? QStringList{song->songName(), song->artist(), song->album(), song->durationFormatted()}
             : QStringList{QString(), QString(), QString(), QString()};
    for (int i = 0; i < m_detailValues.size(); ++i)
        m_detailValues[i]->setText(values.value(i));
    if (song)
        m_songBtn->setSource(OvImageSource::url(getImageSource(*song)));
    else
        m_songBtn->setSource(OvImageSource(QIcon(QStringLiteral(":/images/icons/music.svg")).pixmap(40, 40)));
    m_songBtn->setAsset(song);
    updateTitle();
    placeCoverParts();
}

void MusicView::updateTitle()
{
    const QString songName = m_shownSong ? m_shownSong->songName() : QString();
    const QString artist = m_shownSong ? m_shownSong->artist() : QString();
    const QString album = m_shownSong ? m_shownSong->album() : QString();
    m_songNameTitle->setText(songName);
    m_artistTitle->setText(artist);
    m_albumTitle->setText(album);
    m_songNameTitle->setVisible(!m_showParentTitle);
    m_artistTitle->setVisible(!m_showParentTitle && !artist.isEmpty());
    m_albumTitle->setVisible(!m_showParentTitle && !album.isEmpty());
    m_parentTitle->setVisible(m_showParentTitle);
    setTitle(m_showParentTitle ? m_parentTitle->text() : songName);
}

void MusicView::refreshControls()
{
    const bool playing = m_audioPlayer && m_audioPlayer->isPlaying();
    m_playPause->setIcon(playing ? m_pauseImage : m_playImage);
    m_playPause->setAccessibleName(
        text(playing ? QStringLiteral("mobile.music.pause") : QStringLiteral("mobile.music.play")));
    const double duration = m_audioPlayer ? m_audioPlayer->duration() : 0;
    const double position = m_audioPlayer ? m_audioPlayer->currentPosition() : 0;
    m_positionSlider->setRange(0, qMax(0, int(duration)));
    if (!m_positionSlider->isSliderDown())
        m_positionSlider->setValue(int(position));
    m_position->setText(ToolBox::formatDurationShort(position));
    // Until the download is complete the player knows no duration; the listing's is shown.
    double shownDuration = duration;
    if (shownDuration <= 0 && m_shownSong)
        shownDuration = m_shownSong->duration().toDouble();
    m_duration->setText(ToolBox::formatDurationShort(shownDuration));
    m_prev->setEnabled(hasPrevSong());
    m_next->setEnabled(hasNextSong());
}

void MusicView::onViewResize()
{
    const QWidget *application = window();
    const int width = application->width() - 30 - m_detailsLabels->sizeHint().width();
    for (QLabel *value : std::as_const(m_detailValues))
        value->setFixedWidth(qMax(0, width));
    placeCoverParts();
}

// --- events -------------------------------------------------------------------------------

void MusicView::onMenuLogout()
{
    // Paused, and no slide's song to come, the player is given up when the logout takes
    // the screen away, not handed to the shell.
    if (m_audioPlayer)
        m_audioPlayer->pause();
    m_playWhenTransitionEnds = false;
    OvView::onMenuLogout();
}

bool MusicView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_albumCover && event->type() == QEvent::Resize) {
        // A change of size ends a slide where it would have ended.
        finishRunningSlide();
        placeCoverParts();
    }
    return OvView::eventFilter(watched, event);
}

void MusicView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    onViewResize();
}

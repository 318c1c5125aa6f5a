/*
 * Builds the timeline and the button row once, and afterwards only redraws them from what
 * refresh() is given. Taps and committed slider positions leave as signals and nothing here acts
 * on the player, so a tap changes the picture only after its receiver has acted and called
 * refresh() again.
 */
#include "viewers/MusicControls.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "platform/ResourceManager.h"
#include "remote/ToolBox.h"
#include "ui/media/OvMP3PositionControl.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

MusicControls::MusicControls(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaPlayerControls"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);

    auto *timeline = new QHBoxLayout;
    timeline->setSpacing(8);
    m_position = plainLabel(this, QStringLiteral("position"));
    m_duration = plainLabel(this, QStringLiteral("duration"));
    m_positionSlider = new OvMP3PositionControl(this);
    connect(m_positionSlider, &OvMP3PositionControl::valueCommitted, this, &MusicControls::positionChosen);
    timeline->addWidget(m_position);
    // The stretch gives the slider all the spare width; the two time labels keep what their texts
    // need.
    timeline->addWidget(m_positionSlider, 1);
    timeline->addWidget(m_duration);
    column->addLayout(timeline);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("playerButtons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);
    // Both images are loaded once and kept, because refresh() sets one or the other each time it
    // runs.
    m_playImage = QIcon(QStringLiteral(":/images/viewers/play.svg"));
    m_pauseImage = QIcon(QStringLiteral(":/images/viewers/pause.svg"));
    m_prev = button(buttons, QStringLiteral("prev"), QStringLiteral(":/images/music/prev.svg"), 48,
                                                                    QStringLiteral("mobile.music.previous"));
    // Made with an empty icon: the button shows no image until the first refresh() picks one.
    m_playPause = button(buttons, QStringLiteral("playPause"), QString(), 64, QStringLiteral("mobile.music.play"));
    m_next = button(buttons, QStringLiteral("next"), QStringLiteral(":/images/music/next.svg"), 48,
                                                                    QStringLiteral("mobile.music.next"));
    connect(m_prev, &QToolButton::clicked, this, &MusicControls::previousClicked);
    connect(m_playPause, &QToolButton::clicked, this, &MusicControls::playPauseClicked);
    connect(m_next, &QToolButton::clicked, this, &MusicControls::nextClicked);
    row->addStretch(1);
    row->addWidget(m_prev);
    row->addWidget(m_playPause);
    row->addWidget(m_next);
    row->addStretch(1);
    column->addWidget(buttons);
}

QToolButton *MusicControls::button(QWidget *parent, const QString &name, const QString &icon, int size,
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

QLabel *MusicControls::plainLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // With the default automatic format, a song name that looks like HTML would be rendered as
    // rich text instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void MusicControls::refresh(IMediaPlayer *player, double listedDuration, bool hasPrevious, bool hasNext)
{
    // A null player is allowed: it counts as not playing, at position 0 and with an unknown
    // duration.
    const bool playing = player && player->isPlaying();
    m_playPause->setIcon(playing ? m_pauseImage : m_playImage);
    m_playPause->setAccessibleName(
        text(playing ? QStringLiteral("mobile.music.pause") : QStringLiteral("mobile.music.play")));
    const double duration = player ? player->duration() : 0;
    const double position = player ? player->currentPosition() : 0;
    // Set before the value, so that the position is placed on this song's scale and not on the
    // previous one's. Fractions are cut off: a duration of 200.7 gives the range 0 to 200, and an
    // unknown one gives 0 to 0.
    m_positionSlider->setRange(0, qMax(0, int(duration)));
    // While the user holds the handle, its value is left alone, or each refresh would pull it back
    // to the playing position. The position label goes on following the player.
    if (!m_positionSlider->isSliderDown())
        m_positionSlider->setValue(int(position));
    m_position->setText(ToolBox::formatDurationShort(position));
    // Only the label falls back to the listed duration; the slider's range stays at 0 until the
    // player reports one.
    m_duration->setText(ToolBox::formatDurationShort(duration > 0 ? duration : listedDuration));
    m_prev->setEnabled(hasPrevious);
    m_next->setEnabled(hasNext);
}

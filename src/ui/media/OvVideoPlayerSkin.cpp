/*
 * Builds the player's parts once and then reshapes them for each state. applyState splits a state
 * name into its media part and the full-screen suffix, sets effect, scrub-bar skin, colours and
 * error panel from these, and finishes with layoutElements, which resizing calls too. Parts are
 * placed by hand, except inside the controls row and the error panel, where box layouts do it.
 */
#include "ui/media/OvVideoPlayerSkin.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "ui/media/OvScrubBar.h"
#include "ui/media/OvVideoDisplay.h"
#include "ui/skins/FullScreenScrubBarSkin.h"
#include "ui/skins/OvScrubBarSkin.h"
#include "ui/skins/SkinPictures.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace {
// The base names that states() and stateGroups() work from; a name added here gets its full-screen
// twin without further code.
const QStringList MEDIA_STATES{
    QStringLiteral("uninitialized"), QStringLiteral("loading"), QStringLiteral("ready"),
                                                                               QStringLiteral("playing"),       QStringLiteral("paused"),  QStringLiteral("buffering"),
                                                                                                                                                          QStringLiteral("playbackError"), QStringLiteral("disabled")};

constexpr int NORMAL_CONTROLS_ALPHA = 235;
constexpr int CONTROLS_MARGIN = 10;
constexpr int FULL_SCREEN_CONTROLS_ALPHA = 120;

QLabel *timeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so a label never takes its text for markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    return label;
}
} // namespace

OvVideoPlayerSkin::OvVideoPlayerSkin(QWidget *parent) : SkinBase(parent), m_timeColour(0xD9E2EA)
{
    setObjectName(QStringLiteral("ovVideoPlayerSkin"));

    // Siblings made later lie on top, so the order here is background, picture, controls.
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setAutoFillBackground(true);

    m_clippedGroup = new QWidget(this);
    m_clippedGroup->setObjectName(QStringLiteral("clippedGroup"));
    m_videoDisplay = new OvVideoDisplay(m_clippedGroup);
    m_videoDisplay->setObjectName(QStringLiteral("videoDisplay"));

    m_playerControls = new QWidget(this);
    m_playerControls->setObjectName(QStringLiteral("playerControls"));
    m_playerControls->setAutoFillBackground(true);
    m_playerControls->setProperty(CHROME_ALPHA, NORMAL_CONTROLS_ALPHA);
    m_widthLimitedGroup = new QWidget(m_playerControls);
    m_widthLimitedGroup->setObjectName(QStringLiteral("widthLimitedGroup"));
    auto *row = new QHBoxLayout(m_widthLimitedGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_scrubBar = new OvScrubBar(m_widthLimitedGroup);
    m_currentTimeDisplay = timeLabel(QStringLiteral("currentTimeDisplay"), QStringLiteral("0:00"), m_widthLimitedGroup);
    m_timeDivider = timeLabel(QStringLiteral("timeDivider"), QStringLiteral("/"), m_widthLimitedGroup);
    m_durationDisplay = timeLabel(QStringLiteral("durationDisplay"), QStringLiteral("0:00"), m_widthLimitedGroup);
    // Only the scrub bar stretches; the time labels keep their own width and the bar takes what is
    // left.
    row->addWidget(m_scrubBar, 1);
    row->addSpacing(4);
    row->addWidget(m_currentTimeDisplay);
    row->addWidget(m_timeDivider);
    row->addWidget(m_durationDisplay);

    // The parts exist by now, which applyState relies on: it uses the scrub bar, the labels and
    // the controls without checking them.
    setTimeColour(m_timeColour);
    setDeclaredChromeColor(QColor(0x26323E));
    setCurrentState(QStringLiteral("uninitialized"));
    initializationComplete();
}

QStringList OvVideoPlayerSkin::states() const
{
    QStringList all = MEDIA_STATES;
    for (const QString &state : MEDIA_STATES)
        all.append(state + FULL_SCREEN_SUFFIX);
    return all;
}

// "playingAndFullScreen" gives "playingStates" and "fullScreenStates", and "playing" gives
// "playingStates" and "normalStates". A name whose media part is unknown gives an empty list.
QStringList OvVideoPlayerSkin::stateGroups(const QString &state) const
{
    const bool fullScreen = state.endsWith(FULL_SCREEN_SUFFIX);
    const QString media = fullScreen ? state.chopped(FULL_SCREEN_SUFFIX.size()) : state;
    if (!MEDIA_STATES.contains(media))
        return {};
    return {media
            + QStringLiteral("States"),
                             fullScreen ? QStringLiteral("fullScreenStates") : QStringLiteral("normalStates")};
}

QStringList OvVideoPlayerSkin::colorizeExclusions() const
{
    // These are object names: the constructor sets them for the picture and the labels, and
    // OvScrubBar sets its own. Renaming one means changing it here too.
    return {QStringLiteral("videoDisplay"),
                           QStringLiteral("scrubBar"), QStringLiteral("currentTimeDisplay"),
                                                                      QStringLiteral("timeDivider"),
                                                                                     QStringLiteral("durationDisplay")};
}

// Both branches set the same properties, so the result does not depend on which state came before.
void OvVideoPlayerSkin::applyState(const QString &state)
{
    const bool fullScreen = state.endsWith(FULL_SCREEN_SUFFIX);
    const QString media = fullScreen ? state.chopped(FULL_SCREEN_SUFFIX.size()) : state;

    if (media == u"disabled") {
        // Going from "disabled" to its full-screen twin keeps the effect already there.
        if (!qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect())) {
            auto *effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.5);
            setGraphicsEffect(effect);
        }
    } else {
        // Qt deletes the effect that was installed.
        setGraphicsEffect(nullptr);
    }

    if (fullScreen) {
        // Replacing the skin deletes the old one along with its data tip, so a fitting skin stays
        // when only the media state changes.
        if (!qobject_cast<FullScreenScrubBarSkin *>(m_scrubBar->skin()))
            m_scrubBar->setSkin(new FullScreenScrubBarSkin);
        setTimeColour(QColor::fromRgb(FULL_SCREEN_TEXT));
        m_widthLimitedGroup->setMaximumWidth(FULL_SCREEN_MAX_WIDTH);
        // Has to be set before setStateChromeColor below, which tints with it.
        m_playerControls->setProperty(CHROME_ALPHA, FULL_SCREEN_CONTROLS_ALPHA);
    } else {
        if (!qobject_cast<OvScrubBarSkin *>(m_scrubBar->skin()))
            m_scrubBar->setSkin(new OvScrubBarSkin);
        // Full-screen white is never stored in m_timeColour, so the normal colour is still there
        // to return to.
        setTimeColour(m_timeColour);
        m_widthLimitedGroup->setMaximumWidth(QWIDGETSIZE_MAX);
        m_playerControls->setProperty(CHROME_ALPHA, NORMAL_CONTROLS_ALPHA);
    }
    // Compares the whole state name, so the full-screen twin shows no panel. It runs before the
    // tinting and the layout because a new panel needs both.
    showErrorPanel(state == u"playbackError");
    // Tints again too, for the panel and the bar's opacity.
    setStateChromeColor(fullScreen ? QColor::fromRgb(FULL_SCREEN_CHROME) : QColor());
    layoutElements();
}

void OvVideoPlayerSkin::setTimeColour(const QColor &colour)
{
    for (QLabel *label : {m_currentTimeDisplay, m_timeDivider, m_durationDisplay}) {
        QPalette palette = label->palette();
        // Without a colour group this sets the role for all of them, so the labels look the same
        // when disabled or inactive.
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

void OvVideoPlayerSkin::showErrorPanel(bool show)
{
    if (!show) {
        // Deleting empties the QPointer, so errorPanel() returns null and the next error builds a
        // new panel. With no panel this does nothing.
        delete m_errorPanel.data();
        return;
    }
    if (m_errorPanel)
        return;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("errorPanel"));
    panel->setAutoFillBackground(true);
    panel->setProperty(CHROME_ALPHA, 215);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("errorIcon"));
    icon->setPixmap(SkinPictures::attention(ERROR_ICON_SIZE));
    icon->setFixedSize(ERROR_ICON_SIZE, ERROR_ICON_SIZE);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new QLabel(ResourceManager::instance().getString(
        Constants::BUNDLE_NAME, QStringLiteral("mobile.video.playbackError")), panel);
    text->setObjectName(QStringLiteral("errorLabel"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
    column->addWidget(text);
    column->addStretch(1);
    // Right after the video area: above the picture, below the controls.
    panel->stackUnder(m_playerControls);
    // A child added to a parent that is already visible stays hidden until shown. Its geometry
    // comes from layoutElements.
    panel->show();
    m_errorPanel = panel;
}

void OvVideoPlayerSkin::layoutElements()
{
    const QRect all = rect();
    const int barHeight = CONTROLS_HEIGHT;
    m_background->setGeometry(all);
    if (isFullScreenState()) {
        m_clippedGroup->setGeometry(all);
        // At a height of 720 the bar's top is 720 - 150 - 48 = 522, and the picture runs on behind
        // it.
        m_playerControls->setGeometry(0, height() - FULL_SCREEN_CONTROLS_BOTTOM - barHeight, width(), barHeight);
    } else {
        // At a height of 720 the picture gets 672 and the bar the last 48. Below 48 the picture's
        // height stops at 0.
        m_clippedGroup->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
        m_playerControls->setGeometry(0, height() - barHeight, width(), barHeight);
    }
    m_videoDisplay->setGeometry(m_clippedGroup->rect());
    // The bar's content: as wide as the bar allows, up to its maximum width, centred.
    const int available = qMax(0, width() - 2 * CONTROLS_MARGIN);
    const int groupWidth = qMin(available, m_widthLimitedGroup->maximumWidth());
    // At a width of 1280, 1260 is available: full screen takes 755 of it starting at x 262, other
    // states take all 1260 starting at 10.
    m_widthLimitedGroup->setGeometry((width() - groupWidth) / 2, 0, groupWidth, barHeight);
    // The panel exists only in the error state and covers just the picture area.
    if (m_errorPanel)
        m_errorPanel->setGeometry(m_clippedGroup->geometry());
}

void OvVideoPlayerSkin::resizeEvent(QResizeEvent *event)
{
    SkinBase::resizeEvent(event);
    layoutElements();
}

#pragma once

#include "ui/skins/SkinBase.h"

#include <QPointer>

class OvScrubBar;
class OvVideoDisplay;
class QLabel;

// The video player's look: its parts (`videoDisplay`, `clippedGroup`, `playerControls`,
// `scrubBar`, `currentTimeDisplay`, `timeDivider`, `durationDisplay`), sixteen states (eight
// media states, each with a twin ending "AndFullScreen") and what each state changes. The
// player sets the state; the skin lays its elements out for it.
//
// Outside full screen the picture fills the area above the controls bar, which lies along
// the bottom edge, and "playbackError" lays an error panel over the picture. The full-screen
// set pins the background and the picture to all four edges, lifts the controls bar 150
// pixels above the bottom edge, limits the width of its content to 755, puts the standard
// full-screen scrub-bar skin on, turns the time labels white and the chrome light grey; it
// never shows the error panel. "disabled" (in both sets) shows the whole skin at half opacity.
// The chrome colour tints every element but the picture, the scrub bar and the time labels.
class OvVideoPlayerSkin : public SkinBase
{
    Q_OBJECT

public:
    static inline const QString FULL_SCREEN_SUFFIX = QStringLiteral("AndFullScreen");
    static constexpr int CONTROLS_HEIGHT = 48;
    static constexpr int FULL_SCREEN_CONTROLS_BOTTOM = 150;
    static constexpr int FULL_SCREEN_MAX_WIDTH = 755;
    static constexpr int ERROR_ICON_SIZE = 48;
    static constexpr quint32 FULL_SCREEN_CHROME = 13421772; // 0xCCCCCC
    static constexpr quint32 FULL_SCREEN_TEXT = 16777215;   // white

    explicit OvVideoPlayerSkin(QWidget *parent = nullptr);

    // The eight media states, then their full-screen twins.
    QStringList states() const override;
    QStringList stateGroups(const QString &state) const override;
    QStringList colorizeExclusions() const override;

    OvVideoDisplay *videoDisplay() const { return m_videoDisplay; }
    QWidget *clippedGroup() const { return m_clippedGroup; }
    QWidget *playerControls() const { return m_playerControls; }
    OvScrubBar *scrubBar() const { return m_scrubBar; }
    QLabel *currentTimeDisplay() const { return m_currentTimeDisplay; }
    QLabel *timeDivider() const { return m_timeDivider; }
    QLabel *durationDisplay() const { return m_durationDisplay; }
    QWidget *background() const { return m_background; }
    QWidget *widthLimitedGroup() const { return m_widthLimitedGroup; }
    // Only while the state is "playbackError".
    QWidget *errorPanel() const { return m_errorPanel; }

    bool isFullScreenState() const { return currentState().endsWith(FULL_SCREEN_SUFFIX); }

protected:
    void applyState(const QString &state) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutElements();
    void setTimeColour(const QColor &colour);
    void showErrorPanel(bool show);

    QWidget *m_background;
    QWidget *m_clippedGroup;
    OvVideoDisplay *m_videoDisplay;
    QWidget *m_playerControls;
    QWidget *m_widthLimitedGroup;
    OvScrubBar *m_scrubBar;
    QLabel *m_currentTimeDisplay;
    QLabel *m_timeDivider;
    QLabel *m_durationDisplay;
    QPointer<QWidget> m_errorPanel;
    QColor m_timeColour;
};

#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;
class Tick;

// The busy indicator: a ring of strokes in which a highlight runs clockwise, one stroke per
// step of speed / numTicks milliseconds, each fading back over fadeSpeed milliseconds.
// The ring is built once and rebuilt only when a drawing property changes.
class Spinner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int numTicks READ numTicks WRITE setNumTicks)
    Q_PROPERTY(double size READ spinnerSize WRITE setSpinnerSize)
    Q_PROPERTY(int tickWidth READ tickWidth WRITE setTickWidth)
    Q_PROPERTY(int speed READ speed WRITE setSpeed)
    Q_PROPERTY(int fadeSpeed READ fadeSpeed WRITE setFadeSpeed)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay)
    Q_PROPERTY(bool isPlaying READ isPlaying)

public:
    explicit Spinner(QWidget *parent = nullptr);
    ~Spinner() override;

    int numTicks() const { return m_numTicks; }
    // At least 1.
    void setNumTicks(int numTicks);
    // Width and height in pixels (the "size" property; QWidget::size() stays the widget's).
    double spinnerSize() const { return m_size; }
    void setSpinnerSize(double size);
    int tickWidth() const { return m_tickWidth; }
    // -1: size / 10.
    void setTickWidth(int tickWidth);
    int speed() const { return m_speed; }
    // A speed of 0 or less keeps the ring still.
    void setSpeed(int speed);
    int fadeSpeed() const { return m_fadeSpeed; }
    // 1: speed * 6 / 10.
    void setFadeSpeed(int fadeSpeed);
    // On by default: the spinner runs from its creation. Turning it off stops a spinner that
    // runs only because it started by itself (no play() or stop() since).
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool autoPlay);
    bool isPlaying() const { return m_playing; }
    // The stroke colour; unset, the "tickColor" style of "Spinner" (black without one), as
    // it stands at each drawing pass: a style changed at run time recolours the ring.
    QColor tickColor() const;
    void setTickColor(const QColor &color);

    void play();
    void stop();

    // What one timer firing does; public so that tests step without waiting.
    void advance();
    int stepInterval() const;
    double fadeDuration() const;
    // Builds the ring now when it is due, or when its colour is no longer the style's
    // (otherwise at the next paint).
    void ensureRing();
    QList<Tick *> ticks() const { return m_ticks; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void markDirty();
    void buildRing();

    int m_numTicks = 12;
    double m_size = 50;
    int m_tickWidth = 6;
    int m_speed = 1000;
    int m_fadeSpeed = 600;
    bool m_autoPlay = true;
    bool m_playing = false;
    bool m_ringDirty = true;
    bool m_autoStarted = false;
    std::optional<QColor> m_tickColor;
    QColor m_ringColor; // the colour the ring was built in
    QPointer<QTimer> m_timer;
    qint64 m_step = 0;
    QList<Tick *> m_ticks;
};

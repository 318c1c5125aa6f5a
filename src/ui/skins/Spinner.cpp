/*
 * Drives a ring of Tick children from one repeating timer: each firing moves a step counter on and
 * starts the fade of the stroke at that index, whose change signals ask for repaints. Setters that
 * affect the drawing only mark the ring dirty, so several in a row cost one rebuild, at the next
 * paint or ensureRing(). A rebuild stops a running spinner and plays it again, which is also how a
 * new stroke count reaches the timer's interval.
 */
#include "ui/skins/Spinner.h"

#include "platform/StyleManager.h"
#include "ui/skins/Tick.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

Spinner::Spinner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("spinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    // Running from creation, shown or not; the ring is drawn at the first paint, and steps
    // before it light nothing.
    if (m_autoPlay) {
        play();
        // Set after play(), which clears the flag.
        m_autoStarted = true;
    }
}

void Spinner::setAutoPlay(bool autoPlay)
{
    // Turning it on here starts nothing; that takes a call to play().
    m_autoPlay = autoPlay;
    // Cleared right after creation, as a declared property would be: no start by itself.
    if (!autoPlay && m_autoStarted)
        stop();
}

Spinner::~Spinner()
{
    stop();
}

QSize Spinner::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void Spinner::setNumTicks(int numTicks)
{
    // The count is a divisor in stepInterval() and advance(), so it must not reach 0.
    numTicks = qMax(1, numTicks);
    if (m_numTicks == numTicks)
        return;
    m_numTicks = numTicks;
    markDirty();
}

void Spinner::setSpinnerSize(double size)
{
    if (!std::isfinite(size) || size < 0)
        size = 0;
    if (m_size == size)
        return;
    m_size = size;
    setFixedSize(sizeHint());
    markDirty();
}

void Spinner::setTickWidth(int tickWidth)
{
    if (m_tickWidth == tickWidth)
        return;
    m_tickWidth = tickWidth;
    markDirty();
}

void Spinner::setSpeed(int speed)
{
    if (m_speed == speed)
        return;
    m_speed = speed;
    if (!m_playing)
        return;
    if (m_speed <= 0) {
        stop();
        return;
    }
    // The step counter is kept, so the highlight goes on from where it is instead of starting over
    // as after play().
    m_timer->stop();
    m_timer->setInterval(stepInterval());
    m_timer->start();
}

void Spinner::setFadeSpeed(int fadeSpeed)
{
    // No repaint or restart: advance() reads the value at its next fade.
    m_fadeSpeed = fadeSpeed;
}

QColor Spinner::tickColor() const
{
    if (m_tickColor)
        return *m_tickColor;
    if (const auto style = StyleManager::instance().getStyle(QStringLiteral("Spinner"), QStringLiteral("tickColor"))) {
        const QColor fromStyle(style->toString());
        if (fromStyle.isValid())
            return fromStyle;
    }
    return QColor(Qt::black);
}

void Spinner::setTickColor(const QColor &color)
{
    if (m_tickColor == color)
        return;
    m_tickColor = color;
    markDirty();
}

// The defaults give 1000 / 12 = 83.3, so 83 ms.
int Spinner::stepInterval() const
{
    // Whole milliseconds, never 0 so a tiny speed cannot spin the event loop.
    return qMax(1, int(std::lround(double(m_speed) / m_numTicks)));
}

double Spinner::fadeDuration() const
{
    return m_fadeSpeed == 1 ? m_speed * 6.0 / 10.0 : double(m_fadeSpeed);
}

void Spinner::play()
{
    m_autoStarted = false;
    if (m_playing || m_speed <= 0)
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &Spinner::advance);
    }
    // advance() counts before it lights, so with 12 strokes the first one lit is index 1, and
    // index 0 comes last in the round.
    m_step = 0;
    m_timer->setInterval(stepInterval());
    m_timer->start();
    m_playing = true;
}

// Halts only the timer; strokes already fading run on down to their dimmed opacity.
void Spinner::stop()
{
    m_autoStarted = false;
    if (m_timer && m_timer->isActive())
        m_timer->stop();
    m_playing = false;
}

void Spinner::advance()
{
    ++m_step;
    const qint64 i = m_step % m_numTicks;
    // A firing before the ring was first drawn has no stroke to light.
    if (i < m_ticks.size())
        m_ticks[i]->fade(fadeDuration());
}

void Spinner::markDirty()
{
    m_ringDirty = true;
    update();
}

void Spinner::ensureRing()
{
    // The colour is compared at each paint because a style change does not mark the ring dirty.
    if (m_ringDirty || tickColor() != m_ringColor)
        buildRing();
}

void Spinner::buildRing()
{
    // Read before stop(), which clears it.
    const bool wasPlaying = m_playing;
    stop();
    qDeleteAll(m_ticks);
    m_ticks.clear();

    const double c = m_size / 2;
    const double step = 2 * std::numbers::pi / m_numTicks;
    const double w = m_tickWidth == -1 ? m_size / 10 : double(m_tickWidth);
    // The inner ends lie on a circle whose circumference holds numTicks + 2 stroke widths, so that
    // they do not crowd: 12 strokes 6 wide give 84 / 2π, about 13.4. With size 50 the outer radius
    // is 25 - 6 = 19, which leaves room for the round caps.
    const double r1 = (m_numTicks + 2) * w / (2 * std::numbers::pi);
    const double r2 = c - w;
    const QColor color = tickColor();
    m_ringColor = color;
    for (int i = 0; i < m_numTicks; ++i) {
        // Angle 0 points up and, as y grows downwards, angles run clockwise: index 3 of 12 points
        // right.
        const double a = i * step;
        auto *tick = new Tick(QPointF(c + std::sin(a) * r1, c - std::cos(a) * r1),
                              QPointF(c + std::sin(a) * r2, c - std::cos(a) * r2), int(w), color, this);
        // Dimmed before changed() is connected, so that building the ring inside a paint asks for
        // no further repaint.
        tick->setOpacity(Tick::DIMMED);
        connect(tick, &Tick::changed, this, qOverload<>(&QWidget::update));
        m_ticks.append(tick);
    }
    m_ringDirty = false;
    if (wasPlaying)
        play();
}

void Spinner::paintEvent(QPaintEvent *)
{
    ensureRing();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Tick *tick : std::as_const(m_ticks))
        tick->paint(painter);
}

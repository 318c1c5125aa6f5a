/*
 * Keeps the maximum, the value and the loaded end as clamped numbers and turns them into pixel
 * geometry for the skin's parts. Changes to them, resizes and pointer steps all end in
 * layoutParts, which also moves the data tip. A left press opens a drag, moves recompute the value
 * from the pointer, and the release closes it.
 */
#include "ui/media/OvScrubBar.h"

#include "ui/skins/OvScrubBarSkin.h"
#include "ui/skins/OvScrubBarSkinInnerClass0.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>

#include <cmath>

OvScrubBar::OvScrubBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scrubBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSkin(new OvScrubBarSkin);
}

OvScrubBar::~OvScrubBar()
{
    // The tip is made for the window, not as a child of this bar, so it has to be deleted here.
    delete m_dataTip.data();
}

void OvScrubBar::setSkin(ScrubBarSkin *skin)
{
    if (!skin || skin == m_skin)
        return;
    // The tip came from the old skin, so it goes as well; a drag under way carries on without one
    // until the next press.
    delete m_dataTip.data();
    delete m_skin;
    m_skin = skin;
    skin->setParent(this);
    skin->setCurrentState(isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
    skin->show();
    updateGeometry();
    layoutParts();
}

// NaN, both infinities and negatives become 0, so with a maximum of 60 a value of 75 gives 60 but
// infinity gives 0.
double OvScrubBar::clampTo(double value, double maximum)
{
    if (!std::isfinite(value) || value < 0)
        return 0;
    return maximum > 0 ? qMin(value, maximum) : 0;
}

void OvScrubBar::setMaximum(double maximum)
{
    m_maximum = std::isfinite(maximum) && maximum > 0 ? maximum : 0;
    // A shorter maximum pulls both positions down with it, even during a drag.
    m_value = clampTo(m_value, m_maximum);
    m_loadedRangeEnd = clampTo(m_loadedRangeEnd, m_maximum);
    layoutParts();
}

void OvScrubBar::setValue(double value)
{
    if (m_dragging)
        return;
    m_value = clampTo(value, m_maximum);
    layoutParts();
}

void OvScrubBar::setLoadedRangeEnd(double end)
{
    m_loadedRangeEnd = clampTo(end, m_maximum);
    layoutParts();
}

QSize OvScrubBar::sizeHint() const
{
    return m_skin ? m_skin->sizeHint() : QSize(160, 24);
}

QSize OvScrubBar::minimumSizeHint() const
{
    return m_skin ? m_skin->minimumSizeHint() : QSize(60, 14);
}

QRect OvScrubBar::trackRect() const
{
    if (!m_skin)
        return {};
    // Half a thumb stays free at each end so that the thumb's centre can reach both ends: 212 wide
    // with a 12-pixel thumb gives a track of 200 starting at 6.
    const int inset = m_skin->thumbSize().width() / 2;
    const int h = m_skin->trackHeight();
    return QRect(inset, (height() - h) / 2, qMax(0, width() - 2 * inset), h);
}

void OvScrubBar::layoutParts()
{
    if (!m_skin)
        return;
    m_skin->setGeometry(rect());
    const QRect track = trackRect();
    const auto share = [this, &track](double v) {
        // On a 200-pixel track with maximum 60, value 15 gives 50 pixels. Without a maximum the
        // share is 0, which also avoids dividing by zero.
        return m_maximum > 0 ? int(std::floor(track.width() * v / m_maximum)) : 0;
    };
    m_skin->track()->setGeometry(track);
    m_skin->loadedRangeArea()->setGeometry(track.x(), track.y(), share(m_loadedRangeEnd), track.height());
    m_skin->playedArea()->setGeometry(track.x(), track.y(), share(m_value), track.height());
    const QSize thumb = m_skin->thumbSize();
    m_skin->thumb()->setGeometry(track.x() + share(m_value) - thumb.width() / 2, (height() - thumb.height()) / 2,
                                 thumb.width(), thumb.height());
    // Comes last because it reads the thumb's new geometry.
    placeDataTip();
}

double OvScrubBar::valueAt(int x) const
{
    const QRect track = trackRect();
    if (track.width() <= 0 || m_maximum <= 0)
        return 0;
    // The reverse of the share in layoutParts: 50 pixels into a 200-pixel track with maximum 60 is
    // 15. A pointer beyond either end gives that end's value.
    return clampTo(double(x - track.x()) / track.width() * m_maximum, m_maximum);
}

void OvScrubBar::placeDataTip()
{
    QWidget *tip = m_dataTip;
    if (!tip || !tip->parentWidget())
        return;
    if (auto *renderer = qobject_cast<OvScrubBarSkinInnerClass0 *>(tip))
        renderer->setData(m_value);
    const QWidget *thumb = m_skin->thumb();
    const int thumbCentre = thumb->x() + thumb->width() / 2;
    // mapTo needs the tip's parent to be an ancestor of this bar.
    const QPoint at = mapTo(tip->parentWidget(), QPoint(thumbCentre - tip->width() / 2, 0));
    tip->move(at.x(), at.y() + OvScrubBarSkinInnerClass0::OFFSET_Y);
    tip->raise();
}

void OvScrubBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void OvScrubBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_skin)
        m_skin->setCurrentState(isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
}

void OvScrubBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_maximum <= 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Set before changeStart goes out, so a setValue from a listener is already ignored.
    m_dragging = true;
    Q_EMIT changeStart();
    m_value = valueAt(event->position().toPoint().x());
    if (!m_dataTip && m_skin) {
        m_dataTip = m_skin->createDataTip(window());
        m_dataTip->show();
    }
    layoutParts();
    Q_EMIT changing(m_value);
}

void OvScrubBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_value = valueAt(event->position().toPoint().x());
    layoutParts();
    Q_EMIT changing(m_value);
}

void OvScrubBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_value = valueAt(event->position().toPoint().x());
    // Cleared before changeEnd, so a listener can call setValue again. Deleting the tip empties
    // the QPointer, and layoutParts then places none.
    m_dragging = false;
    delete m_dataTip.data();
    layoutParts();
    Q_EMIT changeEnd(m_value);
}

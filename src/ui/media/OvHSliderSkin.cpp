#include "ui/media/OvHSliderSkin.h"

#include "common/IMediaPlayer.h"
#include "platform/StyleManager.h"
#include "ui/media/OvHSliderSkinInnerClass0.h"
#include "ui/media/OvMP3PositionControl.h"
#include "ui/skins/OvHSliderTrackSkin.h"
#include "ui/skins/OvSliderThumbSkin.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <cmath>

namespace {

const QColor DEFAULT_PROGRESS(0x4a, 0x7f, 0xb0);
const QColor PLAYED(0xe8, 0xee, 0xf4);

QWidget *bar(QWidget *parent, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    w->setAutoFillBackground(true);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

void fill(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    if (p.color(QPalette::Window) == colour)
        return;
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

} // namespace

OvHSliderSkin::OvHSliderSkin(OvMP3PositionControl *host) : QWidget(host), m_host(host)
{
    setObjectName(QStringLiteral("skin"));
    // The host takes the pointer; the skin only draws.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_track = new OvHSliderTrackSkin(this);
    m_track->setObjectName(QStringLiteral("track"));
    m_progressFill = bar(this, QStringLiteral("progressFill"));
    m_playedFill = bar(this, QStringLiteral("playedFill"));
    fill(m_playedFill, PLAYED);
    m_thumb = new OvSliderThumbSkin(this);
    m_thumb->setObjectName(QStringLiteral("thumb"));
    m_dataTipFactory = [](OvHSliderSkin *skin) { return new OvHSliderSkinInnerClass0(skin, nullptr); };

    connect(host, &OvMP3PositionControl::mediaPlayerChanged, this, &OvHSliderSkin::takeHostPlayer);
    connect(host, &QAbstractSlider::sliderPressed, this, &OvHSliderSkin::showDataTip);
    connect(host, &QAbstractSlider::sliderReleased, this, &OvHSliderSkin::hideDataTip);
    // Dragging moves the position but not the value: the thumb follows the position.
    connect(host, &QAbstractSlider::sliderMoved, this, &OvHSliderSkin::layoutParts);
    takeHostPlayer();
}

OvHSliderSkin::~OvHSliderSkin()
{
    delete m_dataTip;
}

void OvHSliderSkin::takeHostPlayer()
{
    // The bar follows a player that the screen hands over later too (an adopted one).
    QObject::disconnect(m_byteCounts);
    m_player = m_host->mediaPlayer();
    if (m_player)
        m_byteCounts = connect(m_player.get(), &IMediaPlayer::byteCountsChanged, this, &OvHSliderSkin::layoutParts);
    layoutParts();
}

qint32 OvHSliderSkin::calcDownloadProgressWidth(qint32 loaded, qint32 total, qint32 guard) const
{
    // Of the track as the host's width places it, laid out yet or not.
    return downloadProgressWidth(loaded, total, guard, trackGeometry().width());
}

QRect OvHSliderSkin::trackGeometry() const
{
    // The touch-sized thumb is far wider than its picture: the track runs under the
    // picture's centre from the first second to the last, so the thumb stands at the start of
    // what the user sees before anything has played.
    const QSize thumb = m_thumb->sizeHint();
    const int span = qMax(0, m_host->width() - thumb.width());
    const int height = OvHSliderTrackSkin::HEIGHT;
    return QRect(thumb.width() / 2 - 1, (m_host->height() - height) / 2, span + 2, height);
}

qint32 OvHSliderSkin::downloadProgressWidth(qint32 loaded, qint32 total, qint32 guard, qint32 width)
{
    if (total <= 0 || guard <= 0)
        return 0;
    const double ratio = double(loaded) / double(total);
    const qint32 w = qMax(0, width);
    // More bytes than the total means the file is in; negative counts mean nothing is.
    if (ratio >= 1.0)
        return qMax(0, w - COMPLETE_INSET);
    if (ratio <= 0.0)
        return 0;
    return qBound(0, qint32(double(w) * ratio), w);
}

OvHSliderSkinInnerClass0 *OvHSliderSkin::dataTip() const
{
    return m_dataTip;
}

QString OvHSliderSkin::currentState() const
{
    return isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled");
}

void OvHSliderSkin::setDataTipFactory(std::function<OvHSliderSkinInnerClass0 *(OvHSliderSkin *)> factory)
{
    m_dataTipFactory = std::move(factory);
}

QColor OvHSliderSkin::progressColor() const
{
    if (const auto style =
            StyleManager::instance().getStyle(QStringLiteral("OvHSliderSkin"), QStringLiteral("progressColor"))) {
        const QColor fromStyle(style->toString());
        if (fromStyle.isValid())
            return fromStyle;
    }
    return DEFAULT_PROGRESS;
}

void OvHSliderSkin::layoutParts()
{
    setGeometry(m_host->rect());
    const int h = height();
    const QSize thumbSize = m_thumb->sizeHint();
    const int span = qMax(0, width() - thumbSize.width());
    m_track->setGeometry(trackGeometry());
    const QRect groove = m_track->groove().translated(m_track->pos());

    // The download bar runs in the groove from the track's left end to the fill width.
    const qint32 loaded = m_player ? m_player->bytesLoaded() : 0;
    const qint32 total = m_player ? m_player->bytesTotal() : 0;
    const int end = m_track->x() + calcDownloadProgressWidth(loaded, total, m_track->width());
    const int download = qBound(0, end - groove.left(), groove.width());
    m_progressFill->setGeometry(groove.left(), groove.top(), download, groove.height());
    m_progressFill->setVisible(download > 0);

    const int range = m_host->maximum() - m_host->minimum();
    const double ratio = range > 0 ? double(m_host->sliderPosition() - m_host->minimum()) / range : 0.0;
    const int thumbX = int(std::lround(qBound(0.0, ratio, 1.0) * span));
    m_thumb->setGeometry(thumbX, (h - thumbSize.height()) / 2, thumbSize.width(), thumbSize.height());
    const int played = qBound(0, thumbX + thumbSize.width() / 2 - groove.left(), groove.width());
    m_playedFill->setGeometry(groove.left(), groove.top(), played, groove.height());
    m_playedFill->setVisible(range > 0 && played > 0);
    placeDataTip();
}

QSize OvHSliderSkin::sizeHint() const
{
    // Made of the parts' own sizes, never of where the thumb stands.
    const QSize thumb = m_thumb->sizeHint();
    return QSize(qMax(200, thumb.width()), qMax(MINIMUM_HEIGHT, thumb.height()));
}

QSize OvHSliderSkin::minimumSizeHint() const
{
    return QSize(m_thumb->minimumSizeHint().width(), MINIMUM_HEIGHT);
}

void OvHSliderSkin::paintEvent(QPaintEvent *)
{
    // The download bar takes the style's colour as it stands at each redraw.
    fill(m_progressFill, progressColor());
}

void OvHSliderSkin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
    } else {
        auto *half = new QGraphicsOpacityEffect(this);
        half->setOpacity(0.5);
        setGraphicsEffect(half);
    }
}

void OvHSliderSkin::showDataTip()
{
    if (!m_dataTip && m_dataTipFactory) {
        m_dataTip = m_dataTipFactory(this);
        if (!m_dataTip)
            return;
        // On the window, not the slider: the tip stands above the slider's top edge.
        m_dataTip->setParent(m_host->window());
        m_dataTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    placeDataTip();
    m_dataTip->show();
    m_dataTip->raise();
}

void OvHSliderSkin::hideDataTip()
{
    if (m_dataTip)
        m_dataTip->deleteLater();
    m_dataTip = nullptr;
}

void OvHSliderSkin::placeDataTip()
{
    if (!m_dataTip)
        return;
    m_dataTip->setSeconds(m_host->sliderPosition());
    const QWidget *window = m_dataTip->parentWidget();
    const QPoint centre = m_thumb->geometry().center();
    const QPoint at(centre.x() - m_dataTip->width() / 2, OvHSliderSkinInnerClass0::OFFSET_Y);
    m_dataTip->move(window && window != m_host ? mapTo(window, at) : at);
}

/*
 * Keeps a spinner centred in a progress skin and lets the skin's show and hide events start and
 * stop it.
 */
#include "ui/pictures/OvAnimatedRangeSkin.h"

#include "ui/pictures/OvRange.h"
#include "ui/skins/Spinner.h"

OvAnimatedRangeSkin::OvAnimatedRangeSkin(OvRange *host) : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation = new Spinner(this);
    m_animation->setObjectName(QStringLiteral("animation"));
    // Starting is left to showEvent, so a skin that is never shown does not play it.
    m_animation->setAutoPlay(false);
    m_animation->setSpinnerSize(32);
    m_animation->setTickWidth(3);
}

QSize OvAnimatedRangeSkin::sizeHint() const
{
    return m_animation->sizeHint().expandedTo(minimumSizeHint());
}

QSize OvAnimatedRangeSkin::minimumSizeHint() const
{
    return QSize(MIN_WIDTH, MIN_HEIGHT);
}

void OvAnimatedRangeSkin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->play();
}

void OvAnimatedRangeSkin::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void OvAnimatedRangeSkin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize spinner = m_animation->size();
    // A spinner larger than the skin gets a negative offset and overhangs on both sides: 32 in a
    // height of 9 gives -11, while 32 in a width of 36 gives 2.
    m_animation->move((width() - spinner.width()) / 2, (height() - spinner.height()) / 2);
}

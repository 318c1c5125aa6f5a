/*
 * Keeps a value inside a range and sizes a child skin to fill the control. Both limit setters pass
 * the value through setValue again, so valueChanged is emitted when a new limit moves it.
 */
#include "ui/pictures/OvRange.h"

#include <QResizeEvent>

OvRange::OvRange(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OvRange::setMinimum(double minimum)
{
    m_minimum = minimum;
    // The limits must stay in order for qBound: on a range of 0 to 100, a minimum of 150 raises
    // the maximum, and then the value, to 150.
    m_maximum = qMax(m_maximum, minimum);
    setValue(m_value);
}

void OvRange::setMaximum(double maximum)
{
    m_maximum = maximum;
    m_minimum = qMin(m_minimum, maximum);
    setValue(m_value);
}

void OvRange::setValue(double value)
{
    value = qBound(m_minimum, value, m_maximum);
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged(value);
}

void OvRange::setAsset(const AssetVO::Ptr &asset)
{
    if (m_asset == asset)
        return;
    m_asset = asset;
    Q_EMIT assetChanged();
}

void OvRange::setSkin(QWidget *skin)
{
    if (m_skin == skin)
        return;
    // The control owns its skin, so the replaced one is destroyed and pointers to it elsewhere
    // must not be used again.
    delete m_skin;
    m_skin = skin;
    if (skin) {
        skin->setParent(this);
        skin->setGeometry(rect());
        skin->show();
    }
    // The size hints come from the skin, so an enclosing layout has to ask for them again.
    updateGeometry();
}

QSize OvRange::sizeHint() const
{
    return m_skin ? m_skin->sizeHint() : QSize(36, 9);
}

QSize OvRange::minimumSizeHint() const
{
    return m_skin ? m_skin->minimumSizeHint() : QSize(36, 9);
}

void OvRange::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_skin)
        m_skin->setGeometry(rect());
}

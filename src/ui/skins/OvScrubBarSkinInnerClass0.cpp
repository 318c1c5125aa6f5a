#include "ui/skins/OvScrubBarSkinInnerClass0.h"

#include "remote/ToolBox.h"
#include "ui/skins/ScrubBarSkin.h"

#include <QLabel>

namespace {
constexpr int SHADOW_OFFSET = 2;
constexpr int PADDING_X = 8;
constexpr int PADDING_Y = 3;
} // namespace

OvScrubBarSkinInnerClass0::OvScrubBarSkinInnerClass0(ScrubBarSkin *skin, QWidget *parent)
    : QWidget(parent), m_skin(skin)
{
    setObjectName(QStringLiteral("dataTip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);

    m_shadow = new QWidget(this);
    m_shadow->setObjectName(QStringLiteral("shadow"));
    m_shadow->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 90); border-radius: 4px;"));
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("dataTipBody"));
    m_body->setStyleSheet(QStringLiteral("background: #1d2630; border-radius: 4px;"));
    m_labelDisplay = new QLabel(this);
    m_labelDisplay->setObjectName(QStringLiteral("labelDisplay"));
    m_labelDisplay->setTextFormat(Qt::PlainText);
    m_labelDisplay->setAlignment(Qt::AlignCenter);
    m_labelDisplay->setStyleSheet(QStringLiteral("color: white; font-size: 12px; background: transparent;"));
    setData(0);
}

void OvScrubBarSkinInnerClass0::setData(const QVariant &data)
{
    m_data = data;
    bool ok = false;
    const double seconds = data.toDouble(&ok);
    m_labelDisplay->setText(ok ? ToolBox::formatDurationShort(seconds) : data.toString());
    const QSize text = m_labelDisplay->sizeHint();
    resize(qMax(MIN_WIDTH, text.width() + 2 * PADDING_X + SHADOW_OFFSET),
           qMax(MIN_HEIGHT, text.height() + 2 * PADDING_Y + SHADOW_OFFSET));
    layoutLayers();
}

void OvScrubBarSkinInnerClass0::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void OvScrubBarSkinInnerClass0::layoutLayers()
{
    const QRect body(0, 0, width() - SHADOW_OFFSET, height() - SHADOW_OFFSET);
    m_shadow->setGeometry(body.translated(SHADOW_OFFSET, SHADOW_OFFSET));
    m_body->setGeometry(body);
    m_labelDisplay->setGeometry(body);
}

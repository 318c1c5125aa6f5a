#include "ui/skins/ScrubBarSkin.h"

#include <QGraphicsOpacityEffect>
#include <QToolButton>

ScrubBarSkin::ScrubBarSkin(QWidget *parent) : SkinBase(parent)
{
    // The scrub bar takes the pointer itself; its parts only draw.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QStringList ScrubBarSkin::states() const
{
    return {QStringLiteral("normal"), QStringLiteral("disabled")};
}

QStringList ScrubBarSkin::colorizeExclusions() const
{
    return {QStringLiteral("track"), QStringLiteral("thumb")};
}

void ScrubBarSkin::buildParts()
{
    auto *track = new QToolButton(this);
    track->setObjectName(QStringLiteral("track"));
    track->setFocusPolicy(Qt::NoFocus);
    m_track = track;
    m_loadedRangeArea = new QWidget(this);
    m_loadedRangeArea->setObjectName(QStringLiteral("loadedRangeArea"));
    m_loadedRangeArea->setAutoFillBackground(true);
    m_playedArea = new QWidget(this);
    m_playedArea->setObjectName(QStringLiteral("playedArea"));
    m_playedArea->setAutoFillBackground(true);
    auto *thumb = new QToolButton(this);
    thumb->setObjectName(QStringLiteral("thumb"));
    thumb->setFocusPolicy(Qt::NoFocus);
    thumb->setAutoRaise(true);
    m_thumb = thumb;
}

void ScrubBarSkin::applyState(const QString &state)
{
    if (state == u"disabled") {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

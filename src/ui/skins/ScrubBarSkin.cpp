#include "ui/skins/ScrubBarSkin.h"

#include "ui/skins/OvScrubBarSkinInnerClass0.h"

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

QWidget *ScrubBarSkin::createDataTip(QWidget *parent)
{
    return new OvScrubBarSkinInnerClass0(this, parent);
}

void ScrubBarSkin::build(const Look &look)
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

    track->setStyleSheet(look.trackStyleSheet);
    thumb->setStyleSheet(QStringLiteral("border: none; background: transparent; padding: 0;"));
    thumb->setIcon(SkinPictures::sliderThumb(look.thumbSize, look.thumbFill));
    thumb->setIconSize(QSize(look.thumbSize, look.thumbSize));
    m_loadedRangeArea->setProperty(CHROME_ALPHA, look.loadedRangeAlpha);
    setDeclaredChromeColor(look.chrome);
    setCurrentState(QStringLiteral("normal"));
    initializationComplete();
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

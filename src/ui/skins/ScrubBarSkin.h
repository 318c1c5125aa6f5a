#pragma once

#include "ui/skins/SkinBase.h"
#include "ui/skins/SkinPictures.h"

#include <QColor>
#include <QString>

class QAbstractButton;
class QWidget;

// What every skin of the scrub bar declares: the parts `track` (a button, lowest), the
// areas `loadedRangeArea` and `playedArea`, and `thumb` (a button, on top), the states
// "normal" and "disabled" (the whole skin at half opacity), and the data-tip factory. The
// scrub bar places the parts; a skin only draws them. The chrome colour tints the two
// areas; the track and the thumb keep their own look.
class ScrubBarSkin : public SkinBase
{
    Q_OBJECT

public:
    explicit ScrubBarSkin(QWidget *parent = nullptr);

    QStringList states() const override;
    QStringList colorizeExclusions() const override;

    QAbstractButton *track() const { return m_track; }
    QWidget *loadedRangeArea() const { return m_loadedRangeArea; }
    QWidget *playedArea() const { return m_playedArea; }
    QAbstractButton *thumb() const { return m_thumb; }

    virtual int trackHeight() const = 0;
    virtual QSize thumbSize() const = 0;
    // A new data tip over `parent` (an OvScrubBarSkinInnerClass0 that refers to this skin); the
    // caller owns it.
    virtual QWidget *createDataTip(QWidget *parent);

protected:
    // What sets one skin's look apart; the thumb shows the slider-thumb picture.
    struct Look
    {
        QString trackStyleSheet;
        int thumbSize = 0;
        QColor thumbFill = SkinPictures::THUMB_FILL;
        // The loaded range's share of the chrome colour (CHROME_ALPHA).
        int loadedRangeAlpha = 255;
        QColor chrome;
    };

    void applyState(const QString &state) override;
    // Makes the four parts in their stacking order, gives them the look and completes the skin
    // in the state "normal"; a subclass's constructor calls it once it has its object name.
    void build(const Look &look);

private:
    QAbstractButton *m_track = nullptr;
    QWidget *m_loadedRangeArea = nullptr;
    QWidget *m_playedArea = nullptr;
    QAbstractButton *m_thumb = nullptr;
};

#pragma once

#include "ui/skins/SkinBase.h"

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
    // A new data tip over `parent`; the caller owns it.
    virtual QWidget *createDataTip(QWidget *parent) = 0;

protected:
    void applyState(const QString &state) override;
    // Makes the four parts in their stacking order; subclasses style them, then call
    // initializationComplete().
    void buildParts();

private:
    QAbstractButton *m_track = nullptr;
    QWidget *m_loadedRangeArea = nullptr;
    QWidget *m_playedArea = nullptr;
    QAbstractButton *m_thumb = nullptr;
};

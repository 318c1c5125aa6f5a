#pragma once

#include <QByteArray>
#include <QString>

class OvImage;
class QAbstractAnimation;
class QObject;
class QPropertyAnimation;
class QWidget;

// A change between the two stacked image layers of a viewer. A slide moves the outgoing layer
// out to one side while it fades and moves the incoming one in from the other side while it
// shows; then the outgoing layer goes back to its place at once. A cross-fade (towards 0,
// no moves) is made by its viewer. The distances follow the layers' width, so prepare() sets
// them just before the start.
struct LayerSlide
{
    QAbstractAnimation *group = nullptr;
    OvImage *outgoing = nullptr;
    OvImage *incoming = nullptr;
    QPropertyAnimation *swipeOut = nullptr;
    QPropertyAnimation *fadeOut = nullptr;
    QPropertyAnimation *swipeIn = nullptr;
    int towards = 0; // -1 left, +1 right, 0 a cross-fade

    // The two stacked layers on parent, named prefix0 and prefix1, each with an opacity
    // effect; layer 0 shows in front, layer 1 waits hidden. They let the mouse through to
    // parent, whose taps and swipes they are.
    static void makeLayers(QWidget *parent, const QString &prefix, OvImage *&layer0, OvImage *&layer1);
    // An animation of target's property named name, owned by parent.
    static QPropertyAnimation *makePart(QObject *target, const QByteArray &property, const QString &name,
                                        QObject *parent);

    // The group, owned by owner, is called name; its parts are named after the side and the
    // layers' indexes (e.g. "leftSwipeOut0", "leftFadeIn1", "leftBringBack0"). The layers
    // carry opacity effects.
    static LayerSlide make(QObject *owner, const QString &name, OvImage *outgoing, int outIndex, OvImage *incoming,
                           bool left);

    // Before the group starts: the moves span width (a slide's), the incoming layer waits
    // transparent at its start on top.
    void prepare(int width) const;
    // After the group ends: the incoming layer shows in place, the outgoing one is hidden.
    void settle() const;
};

#pragma once

#include <QString>

class OvImage;
class QAbstractAnimation;
class QObject;
class QPropertyAnimation;

// A change between the two stacked image layers of a viewer. A slide moves the outgoing layer
// out to one side while it fades and moves the incoming one in from the other side while it
// shows; then the outgoing layer goes back to its place at once. The distances follow the
// layers' width, so the one who starts the slide sets them.
struct LayerSlide
{
    QAbstractAnimation *group = nullptr;
    OvImage *outgoing = nullptr;
    OvImage *incoming = nullptr;
    QPropertyAnimation *swipeOut = nullptr;
    QPropertyAnimation *fadeOut = nullptr;
    QPropertyAnimation *swipeIn = nullptr;
    int towards = 0; // -1 left, +1 right, 0 a cross-fade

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

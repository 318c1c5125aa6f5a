/*
 * Creates the two stacked layers of a viewer and the animations that swap them. A slide is built
 * once by make() without distances; prepare() fills these in before each start, and settle() fixes
 * the final state afterwards. The struct only points at widgets and animations that their Qt
 * parents own, so copies of it share the same objects and must not outlive them.
 */
#include "viewers/LayerSlide.h"

#include "ui/pictures/OvImage.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace {
QGraphicsOpacityEffect *opacityOf(OvImage *layer)
{
    // The cast is unchecked: a layer must carry an opacity effect, as makeLayers() gives it,
    // because callers use the result without a null test.
    return static_cast<QGraphicsOpacityEffect *>(layer->graphicsEffect());
}
} // namespace

void LayerSlide::makeLayers(QWidget *parent, const QString &prefix, OvImage *&layer0, OvImage *&layer1)
{
    for (OvImage **layer : {&layer0, &layer1}) {
        *layer = new OvImage(parent);
        (*layer)->setObjectName(prefix + (layer == &layer0 ? u'0' : u'1'));
        (*layer)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*layer)->setGraphicsEffect(new QGraphicsOpacityEffect(*layer));
    }
    opacityOf(layer0)->setOpacity(1.0);
    opacityOf(layer1)->setOpacity(0.0);
    layer1->hide();
}

QPropertyAnimation *LayerSlide::makePart(QObject *target, const QByteArray &property, const QString &name,
                                         QObject *parent)
{
    auto *part = new QPropertyAnimation(target, property, parent);
    part->setObjectName(name);
    return part;
}

LayerSlide LayerSlide::make(QObject *owner, const QString &name, OvImage *outgoing, int outIndex, OvImage *incoming,
                            bool left)
{
    LayerSlide s;
    s.outgoing = outgoing;
    s.incoming = incoming;
    s.towards = left ? -1 : 1;
    const QString side = left ? QStringLiteral("left") : QStringLiteral("right");
    const QString out = QString::number(outIndex);
    // The layers are 0 and 1, so an outgoing 1 makes the incoming 0.
    const QString in = QString::number(1 - outIndex);

    auto *sequence = new QSequentialAnimationGroup(owner);
    sequence->setObjectName(name);
    auto *moves = new QParallelAnimationGroup(sequence);
    s.swipeOut = makePart(s.outgoing, "pos", side + QStringLiteral("SwipeOut") + out, moves);
    s.fadeOut = makePart(opacityOf(s.outgoing), "opacity", side + QStringLiteral("FadeOut") + out, moves);
    // No start value is set, so the fade begins at whatever opacity the layer has when the
    // animation starts.
    s.fadeOut->setEndValue(0.0);
    s.swipeIn = makePart(s.incoming, "pos", side + QStringLiteral("SwipeIn") + in, moves);
    s.swipeIn->setEndValue(QPoint());
    QPropertyAnimation *fadeIn =
        makePart(opacityOf(s.incoming), "opacity", side + QStringLiteral("FadeIn") + in, moves);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    for (QPropertyAnimation *move : {s.swipeOut, s.swipeIn})
        move->setEasingCurve(QEasingCurve::OutCubic);
    for (QPropertyAnimation *part : {s.swipeOut, s.fadeOut, s.swipeIn, fadeIn})
        moves->addAnimation(part);
    // The sequence runs the four parallel parts to their end before the step that follows.
    sequence->addAnimation(moves);
    // Once faded out, the outgoing layer goes back to its place at once.
    QPropertyAnimation *bringBack = makePart(s.outgoing, "pos", side + QStringLiteral("BringBack") + out, sequence);
    // With no duration the end value applies as soon as this step is reached.
    bringBack->setDuration(0);
    bringBack->setEndValue(QPoint());
    sequence->addAnimation(bringBack);
    s.group = sequence;
    return s;
}

void LayerSlide::prepare(int width) const
{
    // A cross-fade may have null swipe animations, so they are touched only for a slide.
    if (towards != 0) {
        // Out towards the side of travel; in from the other side.
        swipeOut->setStartValue(QPoint());
        // Sliding left with width 400, the outgoing layer goes from 0 to -400 and the incoming one
        // from 400 to 0.
        swipeOut->setEndValue(QPoint(towards * width, 0));
        swipeIn->setStartValue(QPoint(-towards * width, 0));
    }
    // For a cross-fade this product is 0, which puts the layer straight in its place.
    incoming->move(-towards * width, 0);
    // Made transparent before it is shown and raised, or its picture would cover the outgoing one
    // at once.
    opacityOf(incoming)->setOpacity(0.0);
    incoming->show();
    incoming->raise();
}

void LayerSlide::settle() const
{
    // Every value is set outright rather than taken from the animations, so the result is the same
    // if the group was stopped halfway.
    opacityOf(incoming)->setOpacity(1.0);
    incoming->move(0, 0);
    opacityOf(outgoing)->setOpacity(0.0);
    outgoing->move(0, 0);
    outgoing->hide();
}

/*
 * Keeps a list of layers, bottom to top, each a pop-up with an optional scrim, all children of one
 * window. addPopUp() appends a layer; removePopUp() and the pop-up's own destruction both end in
 * forget(), which drops it. Both paths then call updateInputGuard(), which installs this object as
 * an application-wide event filter just while a modal pop-up is listed. The same eventFilter()
 * also watches the window itself, to fit scrims and centred pop-ups to its new size.
 */
#include "ui/popups/PopUpManager.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLoggingCategory>
#include <QWidget>

#include <cmath>

// The threshold is critical, so the warning in addPopUp() stays silent unless logging rules enable
// it.
Q_LOGGING_CATEGORY(lcPopUpManager, "clients.mobile.common.view.components.PopUpManager", QtCriticalMsg)

namespace {
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// The object counts as within itself; a null ancestor contains nothing.
bool isWithin(const QObject *object, const QWidget *ancestor)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == ancestor)
            return true;
    }
    return false;
}
} // namespace

PopUpManager::PopUpManager(QWidget *window, QObject *parent) : QObject(parent), m_window(window)
{
    if (window)
        window->installEventFilter(this);
}

PopUpManager::~PopUpManager()
{
    if (m_guarding)
        qApp->removeEventFilter(this);
    // Scrims belong to the window, not to this object, so they would outlive it. If the window has
    // already deleted them, the guarded pointers are null and delete does nothing.
    for (const Layer &layer : std::as_const(m_layers))
        delete layer.scrim.data();
}

PopUpManager::Layer *PopUpManager::find(const QWidget *popUp)
{
    for (Layer &layer : m_layers) {
        if (layer.popUp == popUp)
            return &layer;
    }
    return nullptr;
}

const PopUpManager::Layer *PopUpManager::find(const QWidget *popUp) const
{
    return const_cast<PopUpManager *>(this)->find(popUp);
}

QList<QWidget *> PopUpManager::popUps() const
{
    QList<QWidget *> out;
    for (const Layer &layer : m_layers) {
        if (layer.popUp)
            out.append(layer.popUp);
    }
    return out;
}

void PopUpManager::raiseLayers()
{
    // Each scrim is raised just before its own pop-up, so it covers the layers below and the last
    // layer ends on top.
    for (const Layer &layer : std::as_const(m_layers)) {
        if (layer.scrim)
            layer.scrim->raise();
        if (layer.popUp)
            layer.popUp->raise();
    }
}

bool PopUpManager::isModal(const QWidget *popUp) const
{
    const Layer *layer = find(popUp);
    return layer && layer->scrim;
}

QWidget *PopUpManager::topModalPopUp() const
{
    for (auto it = m_layers.crbegin(); it != m_layers.crend(); ++it) {
        if (it->popUp && it->scrim)
            return it->popUp;
    }
    return nullptr;
}

void PopUpManager::addPopUp(QObject *popUpObject, QObject *parent, bool modal, const QString &)
{
    auto *popUp = qobject_cast<QWidget *>(popUpObject);
    if (!popUp || !m_window) {
        qCWarning(lcPopUpManager) << "only widgets can be shown as pop-ups";
        return;
    }
    // A pop-up that is already listed loses its old layer and scrim first, so it has one layer and
    // moves to the top.
    removePopUp(popUp);
    Layer layer;
    layer.popUp = popUp;
    if (modal) {
        auto *scrim = new QWidget(m_window);
        scrim->setObjectName(QStringLiteral("popUpScrim"));
        scrim->setAttribute(Qt::WA_StyledBackground);
        scrim->setGeometry(m_window->rect());
        scrim->show();
        scrim->raise();
        layer.scrim = scrim;
    }
    // Changing the parent hides a widget, so show() has to come after it.
    popUp->setParent(m_window);
    popUp->adjustSize();
    popUp->show();
    popUp->raise();
    popUp->setFocus(Qt::PopupFocusReason);
    // A pop-up deleted by its owner leaves the layer with it.
    connect(popUp, &QObject::destroyed, this, [this, popUp] { forget(popUp); });
    m_layers.append(layer);
    updateInputGuard();
}

QObject *PopUpManager::createPopUp(QObject *parent, const QMetaObject *popUpClass, bool modal, const QString &childList)
{
    if (!popUpClass)
        return nullptr;
    // newInstance() needs an invokable constructor callable without arguments, such as
    // ProgressIndicator's; otherwise it yields null, which the next check also catches.
    QObject *made = popUpClass->newInstance();
    if (!qobject_cast<QWidget *>(made)) {
        delete made;
        return nullptr;
    }
    addPopUp(made, parent, modal, childList);
    return made;
}

void PopUpManager::centerPopUp(QObject *popUpObject)
{
    auto *popUp = qobject_cast<QWidget *>(popUpObject);
    Layer *layer = find(popUp);
    if (!layer || !m_window)
        return;
    // Remembered so that layoutLayers() centres it again whenever the window is resized.
    layer->centred = true;
    // A pop-up of 350 x 200 in a window of 320 x 480 shrinks to 320 x 200 and lands at (0, 140).
    const QSize size = popUp->size().boundedTo(m_window->size());
    popUp->resize(size);
    popUp->move((m_window->width() - size.width()) / 2, (m_window->height() - size.height()) / 2);
}

void PopUpManager::setGlow(QObject *popUpObject, const Glow &glow)
{
    auto *popUp = qobject_cast<QWidget *>(popUpObject);
    if (!popUp)
        return;
    const int blur = qMax(glow.blurX, glow.blurY);
    if (blur <= 0 || glow.strength <= 0) {
        popUp->setGraphicsEffect(nullptr);
        return;
    }
    QColor color = QColor::fromRgb(QRgb(glow.color & 0xffffff));
    const double alpha = std::isnan(glow.alpha) ? 1.0 : glow.alpha;
    // Strength scales the opacity: alpha 0.5 at strength 2 gives 0.5, while alpha 1 at strength 4
    // gives 2 and is capped at 1. An alpha that is not a number counts as 1.
    color.setAlphaF(float(qBound(0.0, alpha * qMin(glow.strength, 4) / 2.0, 1.0)));
    auto *effect = new QGraphicsDropShadowEffect(popUp);
    effect->setOffset(0, 0);
    effect->setBlurRadius(blur);
    effect->setColor(color);
    // The widget takes ownership of the effect and deletes the one it had before.
    popUp->setGraphicsEffect(effect);
}

void PopUpManager::removePopUp(QObject *popUpObject)
{
    auto *popUp = qobject_cast<QWidget *>(popUpObject);
    if (!popUp || !find(popUp))
        return;
    // Without this, showing the same pop-up repeatedly would pile up destroyed() connections.
    disconnect(popUp, &QObject::destroyed, this, nullptr);
    // The pop-up is only hidden and stays a child of the window; deleting it is left to the
    // caller.
    popUp->hide();
    forget(popUp);
}

void PopUpManager::forget(const QWidget *popUp)
{
    for (qsizetype i = 0; i < m_layers.size(); ++i) {
        // When destroyed() is emitted the guarded pointer already reads null, so the address alone
        // would not find the layer.
        if (m_layers[i].popUp == popUp || m_layers[i].popUp.isNull()) {
            delete m_layers[i].scrim.data();
            m_layers.removeAt(i);
            // Steps back because the next layer has moved into this index.
            --i;
        }
    }
    updateInputGuard();
}

void PopUpManager::updateInputGuard()
{
    const bool wanted = topModalPopUp() != nullptr;
    // Acts on changes only: a second modal pop-up leaves the filter as it is, and it goes when the
    // last one does.
    if (wanted == m_guarding)
        return;
    m_guarding = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void PopUpManager::layoutLayers()
{
    if (!m_window)
        return;
    for (Layer &layer : m_layers) {
        if (layer.scrim)
            layer.scrim->setGeometry(m_window->rect());
        if (layer.centred && layer.popUp)
            centerPopUp(layer.popUp);
    }
}

bool PopUpManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        layoutLayers();
    // Input also reaches objects that are not widgets, such as native window objects; that passes,
    // and the widget it is then delivered to is checked.
    if (m_guarding && isInputEvent(event->type()) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Only what lies in this window below the top modal pop-up is blocked.
        const QWidget *top = topModalPopUp();
        if (m_window && widget->window() == m_window && !isWithin(widget, top)) {
            // Pop-ups shown after the top modal one (its own dialogs) stay usable.
            bool seenTop = false;
            // Relies on the list order: with modal A and then a plain pop-up B, a press in B
            // passes while one on the screen beneath is dropped.
            for (const Layer &layer : std::as_const(m_layers)) {
                if (layer.popUp == top)
                    seenTop = true;
                else if (seenTop && isWithin(widget, layer.popUp))
                    return QObject::eventFilter(watched, event);
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

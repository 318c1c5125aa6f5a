/*
 * Covers its whole window with a transparent-to-layout upper area and a button panel at the
 * bottom. setItems() rebuilds the buttons from actions that it does not own. A press outside the
 * panel only emits closeRequested(); hiding is left to whoever calls close().
 */
#include "ui/popups/ViewMenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

ViewMenu::ViewMenu(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("viewMenu"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch takes all the spare height and pushes the panel to the bottom edge.
    column->addStretch(1);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("viewMenuPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_row = new QHBoxLayout(m_panel);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(2);
    column->addWidget(m_panel);
    // Hidden explicitly, so that showing the window does not show the menu with it.
    hide();
    if (window)
        window->installEventFilter(this);
}

void ViewMenu::setItems(const QList<QAction *> &items)
{
    while (QLayoutItem *item = m_row->takeAt(0)) {
        // Taking an item out of a layout does not delete its widget, so each button is deleted
        // here; the actions survive.
        delete item->widget();
        delete item;
    }
    m_items.clear();
    for (QAction *action : items) {
        if (!action)
            continue;
        // Held by guarded pointer, so items() leaves out actions deleted since.
        m_items.append(action);
        auto *button = new QToolButton(m_panel);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setObjectName(QStringLiteral("viewMenuItem"));
        m_row->addWidget(button);
    }
}

QList<QAction *> ViewMenu::items() const
{
    QList<QAction *> out;
    for (const auto &item : m_items) {
        if (item)
            out.append(item);
    }
    return out;
}

void ViewMenu::open()
{
    // Resizes are ignored while the menu is closed, so the size is taken afresh on opening.
    if (QWidget *w = parentWidget())
        setGeometry(w->rect());
    show();
    raise();
}

void ViewMenu::close()
{
    hide();
}

void ViewMenu::mousePressEvent(QMouseEvent *event)
{
    // Both are in the menu's coordinates: with a height of 480 and a panel 60 high, a press at y =
    // 300 asks to close.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        Q_EMIT closeRequested();
}

bool ViewMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isOpen())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

/*
 * Shows the history entries in an OvList and sizes itself to them under the window's title bar.
 * New entries, a new window and a resize of that window all end in fitWindow(), which works out
 * the geometry from m_window, m_top and the row count. Until placeUnder() has named a window,
 * fitWindow() does nothing.
 */
#include "ui/popups/OvViewHistoryList.h"

#include "ui/lists/OvList.h"
#include "ui/popups/OvViewHistoryListInnerClass0.h"
#include "ui/skins/OvPictures.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString BACKGROUND = QStringLiteral("images/ui/historyBackground.svg");
// Room below the last row for the picture's lower edge.
constexpr int BOTTOM_EDGE = 6;
} // namespace

OvViewHistoryList::OvViewHistoryList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewHistoryList"));
    m_views = new OvList(this);
    m_views->setObjectName(QStringLiteral("views"));
    m_views->setItemRenderer<OvViewHistoryListInnerClass0>();
    m_views->setListLayout(OvList::Layout::Vertical);
    m_views->setRowHeight(ROW_HEIGHT);
    // A selection change that leads to no entry is not a choice and emits nothing.
    connect(m_views, &OvList::selectionChanged, this, [this] {
        if (selectedEntry())
            Q_EMIT viewSelected();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, BOTTOM_EDGE);
    column->addWidget(m_views);
}

OvViewHistoryList::~OvViewHistoryList()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void OvViewHistoryList::setDataProvider(std::shared_ptr<AssetList> entries)
{
    m_dataProvider = std::move(entries);
    m_views->setCollection(m_dataProvider);
    updateGeometry();
    fitWindow();
}

AssetVO::Ptr OvViewHistoryList::selectedEntry() const
{
    return m_dataProvider ? m_dataProvider->at(m_views->selectedIndex()) : nullptr;
}

QSize OvViewHistoryList::sizeHint() const
{
    const int rows = m_dataProvider ? int(m_dataProvider->size()) : 0;
    // Five entries give 5 * 56 + 6 = 286 pixels; 320 is the width offered before a window is
    // known.
    return QSize(m_window ? m_window->width() : 320, rows * ROW_HEIGHT + BOTTOM_EDGE);
}

void OvViewHistoryList::placeUnder(QWidget *window, int top)
{
    // The filter must leave the former window, or its resizes would still be delivered here.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_top = qMax(0, top);
    if (window)
        window->installEventFilter(this);
    fitWindow();
}

void OvViewHistoryList::fitWindow()
{
    if (!m_window)
        return;
    // With a window 480 high and top at 48 there is room for 432, so ten rows wanting 566 are cut
    // to 432.
    const int room = qMax(0, m_window->height() - m_top);
    setGeometry(0, m_top, m_window->width(), qMin(sizeHint().height(), room));
}

bool OvViewHistoryList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        fitWindow();
    return QWidget::eventFilter(watched, event);
}

void OvViewHistoryList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawn at its own size and stretched: the art is smooth shading, and the pop-up takes
    // every width of the window.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), OvPictures::get(BACKGROUND));
}

#include "screens/HomeView.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "screens/HomeViewInnerClass0.h"
#include "screens/HomeViewMediator.h"
#include "ui/lists/OvList.h"
#include "ui/popups/OvViewHistoryPlaces.h"
#include "ui/skins/OvPictures.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

QString HomeView::productName()
{
    return OvViewHistoryPlaces::productName();
}

QString HomeView::albumsName()
{
    return OvViewHistoryPlaces::albumsName();
}

QString HomeView::mediaLibraryName()
{
    return OvViewHistoryPlaces::mediaLibraryName();
}

void HomeView::setSharedNames(const QString &product, const QString &albums, const QString &mediaLibrary)
{
    OvViewHistoryPlaces::setHomeNames(product, albums, mediaLibrary);
}

HomeView::HomeView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("homeView"));
    setViewMediatorClass<HomeViewMediator>();
    setEnableAds(true);
    setTitle(text(QStringLiteral("mobile.productName")));

    m_modulesList = new OvList(contentArea());
    m_modulesList->setObjectName(QStringLiteral("modulesList"));
    m_modulesList->setItemRenderer<HomeViewInnerClass0>();
    m_modulesList->viewport()->installEventFilter(this);
    connect(m_modulesList, &OvList::selectionChanged, this, [this] {
        if (!selectedModule().isEmpty())
            Q_EMIT moduleSelected();
    });

    m_label = new QLabel(text(QStringLiteral("mobile.home.prompt")), contentArea());
    m_label->setObjectName(QStringLiteral("homePrompt"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);

    m_credit = new QLabel(contentArea());
    m_credit->setObjectName(QStringLiteral("credit"));
    // Drawn at half its size, and asked for at that size so that only the smaller one is kept.
    m_credit->setPixmap(OvPictures::get(QStringLiteral(":/images/home/credit.png"), QSize(280, 40)));
    m_credit->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(contentArea());
    column->setContentsMargins(16, 20, 16, 12);
    column->setSpacing(12);
    column->addWidget(m_label);
    column->addWidget(m_modulesList, 1);
    column->addWidget(m_credit);

    addSearchMenuItem();
    addLogoutMenuItem();
    applyOrientation();
}

void HomeView::setData(const QVariant &data)
{
    OvView::setData(data);
    m_modulesList->setStrings(data.toStringList());
}

QStringList HomeView::modules() const
{
    return m_modulesList->model()->strings();
}

QString HomeView::selectedModule() const
{
    return m_modulesList->selectedItem().toString();
}

void HomeView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    applyOrientation();
}

bool HomeView::eventFilter(QObject *watched, QEvent *event)
{
    // The entries take their size from the room the list has.
    if (watched == m_modulesList->viewport() && event->type() == QEvent::Resize)
        applyOrientation();
    return OvView::eventFilter(watched, event);
}

void HomeView::applyOrientation()
{
    // Portrait: the entries one above the other across the width; landscape: side by side.
    m_landscape = width() > height();
    // The direction comes from the whole view, a square counting as portrait, but the entry sizes
    // come from the viewport.
    const QSize area = m_modulesList->viewport()->size();
    if (m_landscape) {
        m_modulesList->setListLayout(OvList::Layout::Horizontal);
        // A viewport 800 wide gives columns of 400; one 300 wide gives 160, the least allowed.
        m_modulesList->setColumnWidth(qMax(160, area.width() / 2));
    } else {
        m_modulesList->setListLayout(OvList::Layout::Vertical);
        // A height of 400 gives rows of 200; 200 gives 160 and 700 gives 280, the two bounds.
        m_modulesList->setRowHeight(qBound(160, area.height() / 2, 280));
    }
}

/*
 * Builds one list of root-folder tiles with a loading panel in the same grid cell. The screen data
 * is the list's own collection: setData stores it and hands it to the list, and rootFolders reads
 * it back. Choosing a tile sends mediaSourceSelected without a payload, so the listener fetches
 * the folder through selectedSource. The overlay methods switch the panel and the list's fade
 * together, and tile sizes follow the viewport through applyOrientation.
 */
#include "screens/MediaSourcesView.h"

#include "common/Constants.h"
#include "model/FolderVO.h"
#include "platform/ResourceManager.h"
#include "screens/MediaSourcesViewInnerClass0.h"
#include "screens/MediaSourcesViewMediator.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/AssetIconFactory.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

MediaSourcesView::MediaSourcesView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("mediaSourcesView"));
    setViewMediatorClass<MediaSourcesViewMediator>();
    setBackButtonVisible(true);
    setEnableTitleNavigation(true);
    setEnableAds(true);
    setTitle(text(QStringLiteral("mobile.modules.mediaLibrary.title")));

    m_mediaSourceList = new OvList(contentArea());
    m_mediaSourceList->setObjectName(QStringLiteral("mediaSourceList"));
    m_mediaSourceList->setItemRenderer<MediaSourcesViewInnerClass0>();
    // The layout can size the viewport after the screen's own resizeEvent has run, so its resizes
    // are watched too; otherwise the tiles could keep a size worked out from the old area.
    m_mediaSourceList->viewport()->installEventFilter(this);
    // A cleared selection, or an item that is no folder, makes selectedSource null and is not
    // passed on.
    connect(m_mediaSourceList, &OvList::selectionChanged, this, [this] {
        if (selectedSource())
            Q_EMIT mediaSourceSelected();
    });
    m_fade = new QGraphicsOpacityEffect(m_mediaSourceList);
    m_fade->setOpacity(1);
    // While disabled the effect leaves the list's painting untouched; showLoadingOverlay enables
    // it just for the time the panel is up.
    m_fade->setEnabled(false);
    m_mediaSourceList->setGraphicsEffect(m_fade);

    // Over the list, in the same cell; hidden it takes no room.
    m_loadingView = new LoadingOverlay(contentArea(), QStringLiteral("loadingView"), QMargins(24, 20, 24, 20));
    m_loadingView->addPrompt(text(QStringLiteral("mobile.mediaLibrary.loadingPrompt")),
                                  QStringLiteral("loadingText"), LoadingOverlay::PromptPlace::Below, 10);

    auto *grid = new QGridLayout(contentArea());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_mediaSourceList, 0, 0);
    grid->addWidget(m_loadingView, 0, 0, Qt::AlignCenter);

    addSearchMenuItem();
    addRefreshMenuItem();
    addLogoutMenuItem();
    applyOrientation();
}

MediaSourcesView::~MediaSourcesView() = default;

void MediaSourcesView::setData(const QVariant &data)
{
    // Stored first, because rootFolders reads the stored data; data of another type reads as null.
    OvView::setData(data);
    m_mediaSourceList->setCollection(rootFolders());
}

std::shared_ptr<AssetList> MediaSourcesView::rootFolders() const
{
    return data().value<std::shared_ptr<AssetList>>();
}

std::shared_ptr<FolderVO> MediaSourcesView::selectedSource() const
{
    return std::dynamic_pointer_cast<FolderVO>(AssetIconFactory::toAsset(m_mediaSourceList->selectedItem()));
}

void MediaSourcesView::showLoadingOverlay()
{
    m_fade->setOpacity(FADED_OPACITY);
    m_fade->setEnabled(true);
    m_loadingView->showLoading();
}

void MediaSourcesView::hideLoadingOverlay()
{
    m_fade->setOpacity(1);
    m_fade->setEnabled(false);
    m_loadingView->hideLoading();
}

bool MediaSourcesView::isLoadingOverlayShown() const
{
    return m_loadingView->isLoadingShown();
}

double MediaSourcesView::listOpacity() const
{
    return m_fade->isEnabled() ? m_fade->opacity() : 1.0;
}

void MediaSourcesView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    applyOrientation();
}

bool MediaSourcesView::eventFilter(QObject *watched, QEvent *event)
{
    // The tiles take their size from the room the list has.
    if (watched == m_mediaSourceList->viewport() && event->type() == QEvent::Resize)
        applyOrientation();
    return OvView::eventFilter(watched, event);
}

void MediaSourcesView::applyOrientation()
{
    // Portrait: the tiles one below the other; landscape: side by side, scrolled sideways only.
    m_landscape = width() > height();
    const QSize area = m_mediaSourceList->viewport()->size();
    const QSize tile = MediaSourcesViewInnerClass0::preferredTileSize();
    if (m_landscape) {
        m_mediaSourceList->setListLayout(OvList::Layout::Horizontal);
        // Half the viewport, but not below the tile's least width: 800 wide gives max(250, 400) =
        // 400 and two tiles fill it, 400 wide gives 250 and the second is reached by scrolling.
        m_mediaSourceList->setColumnWidth(qMax(tile.width(), area.width() / 2));
    } else {
        m_mediaSourceList->setListLayout(OvList::Layout::Vertical);
        // The same by height: 700 gives max(290, 350) = 350, while 500 gives 290, so two tiles
        // need 580 and the list scrolls.
        m_mediaSourceList->setRowHeight(qMax(tile.height(), area.height() / 2));
    }
}

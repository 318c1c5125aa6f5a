/*
 * Shows one owner's albums as tiles, under a title and a prompt that follow the owner's record.
 * setData stores the record in the base view and then fills list, title and prompt from it;
 * selectedAlbum applies the list's index to that same record. Waiting is shown by an opacity
 * effect on the list together with an overlay, switched as a pair by showLoadingIndicator and
 * hideLoadingIndicator.
 */
#include "screens/AlbumsView.h"

#include "common/Constants.h"
#include "model/UserAlbumVO.h"
#include "platform/ResourceManager.h"
#include "screens/AlbumsViewInnerClass0.h"
#include "screens/AlbumsViewMediator.h"
#include "screens/PromptedListLayout.h"
#include "ui/lists/OvList.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

AlbumsView::AlbumsView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("albumsView"));
    setViewMediatorClass<AlbumsViewMediator>();
    setBackButtonVisible(true);
    setEnableTitleNavigation(true);
    setEnableAds(true);
    setTitle(text(QStringLiteral("mobile.modules.albums.title")));

    // Starts without text; setData chooses the wording once it sees the owner.
    m_label = PromptedListLayout::prompt({}, QStringLiteral("albumsPrompt"), contentArea());

    m_albumsList = new OvList(contentArea());
    m_albumsList->setObjectName(QStringLiteral("albumsList"));
    m_albumsList->setItemRenderer<AlbumsViewInnerClass0>();
    m_listOpacity = new QGraphicsOpacityEffect(m_albumsList);
    m_listOpacity->setOpacity(1.0);
    // Installed but disabled, so the list paints directly, without the detour through the effect,
    // until it is dimmed.
    m_listOpacity->setEnabled(false);
    m_albumsList->setGraphicsEffect(m_listOpacity);
    // An index without an album, or data that is no owner's record, raises no signal.
    connect(m_albumsList, &OvList::selectionChanged, this, [this] {
        if (selectedAlbum())
            Q_EMIT albumSelected();
    });

    m_loadingView = new LoadingOverlay(contentArea(), QStringLiteral("loadingView"), QMargins(20, 20, 20, 20));

    PromptedListLayout::apply(contentArea(), m_label, m_albumsList, m_loadingView);

    addSearchMenuItem();
    addRefreshMenuItem();
    addLogoutMenuItem();
    applyOrientation();
}

void AlbumsView::setData(const QVariant &data)
{
    // Has to come first: albumsSource() below reads what the base view has stored.
    OvView::setData(data);
    const std::shared_ptr<UserAlbumVO> owner = albumsSource();
    m_albumsList->setCollection(owner ? owner->albums() : nullptr);
    setTitle(owner ? owner->owner() : text(QStringLiteral("mobile.modules.albums.title")));
    // Only a known owner with no albums gets the `none` text. Without an owner the usual prompt is
    // used, next to the general title and an empty list.
    m_label->setText(owner && owner->albums()->empty() ? text(QStringLiteral("mobile.modules.albums.none"))
                                                       : text(QStringLiteral("mobile.modules.albums.prompt")));
}

std::shared_ptr<UserAlbumVO> AlbumsView::albumsSource() const
{
    return data().value<std::shared_ptr<UserAlbumVO>>();
}

std::shared_ptr<AlbumVO> AlbumsView::selectedAlbum() const
{
    const std::shared_ptr<UserAlbumVO> owner = albumsSource();
    return owner ? owner->albums()->viewAt(m_albumsList->selectedIndex()) : nullptr;
}

void AlbumsView::showLoadingIndicator()
{
    m_listOpacity->setOpacity(0.2);
    m_listOpacity->setEnabled(true);
    m_loadingView->showLoading();
}

void AlbumsView::hideLoadingIndicator()
{
    m_listOpacity->setOpacity(1.0);
    m_listOpacity->setEnabled(false);
    m_loadingView->hideLoading();
}

double AlbumsView::listAlpha() const
{
    // A disabled effect leaves the list at full strength whatever opacity it holds, so the stored
    // value counts only while the effect is enabled.
    return m_listOpacity->isEnabled() ? m_listOpacity->opacity() : 1.0;
}

void AlbumsView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    applyOrientation();
}

void AlbumsView::applyOrientation()
{
    // Portrait: tiles one below the other across the width; landscape: side by side in one
    // row that scrolls sideways only.
    m_landscape = width() > height();
    // Each layout fixes one dimension: columns 300 wide in landscape, rows 250 high in portrait.
    // Equal width and height count as portrait.
    if (m_landscape) {
        m_albumsList->setListLayout(OvList::Layout::Horizontal);
        m_albumsList->setColumnWidth(LANDSCAPE_TILE_WIDTH);
    } else {
        m_albumsList->setListLayout(OvList::Layout::Vertical);
        m_albumsList->setRowHeight(PORTRAIT_TILE_HEIGHT);
    }
}

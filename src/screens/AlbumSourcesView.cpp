/*
 * Builds the screen of album owners and turns a tapped row into albumSourceSelected. The listing
 * given to setData is stored in the base view and also fills the list; a choice is later resolved
 * by applying the list's index to that stored listing, so the two have to stay the same object.
 * The spinner is built idle and hidden, and is run through startLoading and stopLoading. The list
 * layout is picked again from the view's shape at every resize.
 */
#include "screens/AlbumSourcesView.h"

#include "common/Constants.h"
#include "model/UserAlbumVO.h"
#include "platform/ResourceManager.h"
#include "screens/AlbumSourcesViewInnerClass0.h"
#include "screens/AlbumSourcesViewMediator.h"
#include "screens/PromptedListLayout.h"
#include "ui/lists/OvList.h"
#include "ui/skins/Spinner.h"

#include <QLabel>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

constexpr int LANDSCAPE_TILE_HEIGHT = 112;
} // namespace

AlbumSourcesView::AlbumSourcesView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("albumSourcesView"));
    setViewMediatorClass<AlbumSourcesViewMediator>();
    setBackButtonVisible(true);
    setEnableTitleNavigation(true);
    setEnableAds(true);
    setTitle(text(QStringLiteral("mobile.modules.albums.title")));

    const QString prompt = text(QStringLiteral("mobile.modules.albums.sources.prompt"));
    m_label = PromptedListLayout::prompt(prompt, QStringLiteral("albumSourcesPrompt"), contentArea());

    m_albumSourcesList = new OvList(contentArea());
    m_albumSourcesList->setObjectName(QStringLiteral("albumSourcesList"));
    m_albumSourcesList->setItemRenderer<AlbumSourcesViewInnerClass0>();
    // A change that leaves no owner record under the selected index raises no signal.
    connect(m_albumSourcesList, &OvList::selectionChanged, this, [this] {
        if (selectedSource())
            Q_EMIT albumSourceSelected();
    });

    m_loadingAnimation = new Spinner(contentArea());
    m_loadingAnimation->setObjectName(QStringLiteral("loadingAnimation"));
    m_loadingAnimation->setAutoPlay(false);
    m_loadingAnimation->hide();

    PromptedListLayout::apply(contentArea(), m_label, m_albumSourcesList, m_loadingAnimation, Qt::AlignCenter);

    addSearchMenuItem();
    addRefreshMenuItem();
    addLogoutMenuItem();
    // Has to follow the creation of the list, whose layout it sets.
    applyOrientation();
}

void AlbumSourcesView::setData(const QVariant &data)
{
    // Stored first because listing() reads data(): a selection change raised while the list takes
    // its new collection is then resolved against the new listing.
    OvView::setData(data);
    m_albumSourcesList->setCollection(data.value<std::shared_ptr<UserAlbumList>>());
}

std::shared_ptr<UserAlbumList> AlbumSourcesView::listing() const
{
    return data().value<std::shared_ptr<UserAlbumList>>();
}

std::shared_ptr<UserAlbumVO> AlbumSourcesView::selectedSource() const
{
    const std::shared_ptr<UserAlbumList> shown = listing();
    return shown ? shown->viewAt(m_albumSourcesList->selectedIndex()) : nullptr;
}

void AlbumSourcesView::startLoading()
{
    m_loadingAnimation->show();
    // Brought above its siblings in the content area, so the list cannot cover it.
    m_loadingAnimation->raise();
    m_loadingAnimation->play();
}

void AlbumSourcesView::stopLoading()
{
    m_loadingAnimation->stop();
    m_loadingAnimation->hide();
}

void AlbumSourcesView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    applyOrientation();
}

void AlbumSourcesView::applyOrientation()
{
    // Portrait: a row per owner; landscape: owners side by side in tiles of half the width.
    m_landscape = width() > height();
    // Equal width and height count as portrait.
    if (m_landscape) {
        m_albumSourcesList->setListLayout(OvList::Layout::Tile);
        // A view 800 wide gives tiles of 800 / 2 - 8 = 392; below a width of 496 the minimum of
        // 240 applies.
        m_albumSourcesList->setTileSize(QSize(qMax(240, width() / 2 - 8), LANDSCAPE_TILE_HEIGHT));
    } else {
        m_albumSourcesList->setListLayout(OvList::Layout::Vertical);
        m_albumSourcesList->setRowHeight(0);
    }
}

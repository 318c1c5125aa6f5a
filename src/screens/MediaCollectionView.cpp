/*
 * Builds the contents screen and keeps its two lists, its prompts, filter bar and subtitle in step
 * with a few state values. Both lists hold the same children collection, and the current filter
 * decides which of them is visible. Apart from setData, the setters return early on an unchanged
 * value, store a new one and then run the update functions, which read the state afresh and so do
 * not depend on each other's order. Loading is left to the mediator: taps go out as signals, and
 * progress comes back through setShowingLoadingIndicator, setListingFailed and setParentAsset.
 */
#include "screens/MediaCollectionView.h"

#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/PropertyChangeEvent.h"
#include "platform/ResourceManager.h"
#include "screens/MediaCollectionViewInnerClass0.h"
#include "screens/MediaCollectionViewInnerClass1.h"
#include "screens/MediaCollectionViewMediator.h"
#include "services/OvContentCache.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/ApplicationContentCache.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/skins/Spinner.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

constexpr int FILTER_ICON_SIZE = 44;
} // namespace

// Row order matters beyond the look of the bar: buildFilterBar appends its buttons in this order,
// and filterButton and updateFilterButtons pair button i with row i.
const QList<MediaCollectionView::MediaFilter> &MediaCollectionView::mediaFilters()
{
    static const QString labels = QStringLiteral("common.views.mediaCollectionView.filteredCollection.");
    static const QString images = QStringLiteral(":/images/filters/");
    static const QList<MediaFilter> filters{
        {SHOW_ALL_MEDIA, Constants::SHOW_ALL_DOCS, labels + QStringLiteral("allMedia"), QStringLiteral("allMediaButton"),
         images + QStringLiteral("allMedia.svg"), images + QStringLiteral("allMediaSel.svg")},
        {SHOW_PHOTO_MEDIA, Constants::SHOW_PHOTOS, labels + QStringLiteral("photoMedia"), QStringLiteral("photoMediaButton"),
         images + QStringLiteral("photoMedia.svg"), images + QStringLiteral("photoMediaSel.svg")},
        {SHOW_MUSIC_MEDIA, Constants::SHOW_MUSIC, labels + QStringLiteral("musicMedia"), QStringLiteral("musicMediaButton"),
         images + QStringLiteral("musicMedia.svg"), images + QStringLiteral("musicMediaSel.svg")},
        {SHOW_VIDEO_MEDIA, Constants::SHOW_VIDEOS, labels + QStringLiteral("videoMedia"), QStringLiteral("videoMediaButton"),
         images + QStringLiteral("videoMedia.svg"), images + QStringLiteral("videoMediaSel.svg")},
        {SHOW_DOCUMENT_MEDIA, Constants::SHOW_DOCUMENTS, labels + QStringLiteral("docMedia"), QStringLiteral("docMediaButton"),
         images + QStringLiteral("docMedia.svg"), images + QStringLiteral("docMediaSel.svg")},
    };
    return filters;
}

// Turns the view's own id into the value a listing request carries: SHOW_MUSIC_MEDIA gives
// Constants::SHOW_MUSIC. Ids are compared exactly, case included.
QString MediaCollectionView::serverFilterOf(const QString &filterId)
{
    for (const MediaFilter &filter : mediaFilters()) {
        if (filter.id == filterId)
            return filter.serverFilter;
    }
    return {};
}

MediaCollectionView::MediaCollectionView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("mediaCollectionView"));
    setViewMediatorClass<MediaCollectionViewMediator>();
    setBackButtonVisible(true);
    setEnableTitleNavigation(true);

    auto *column = new QVBoxLayout(contentArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFilterBar());

    m_tileList = new OvList(contentArea());
    m_tileList->setObjectName(QStringLiteral("tileList"));
    m_tileList->setListLayout(OvList::Layout::Tile);
    m_tileList->setItemRenderer<MediaCollectionViewInnerClass0>();
    m_verticalList = new OvList(contentArea());
    m_verticalList->setObjectName(QStringLiteral("verticalList"));
    m_verticalList->setItemRenderer<MediaCollectionViewInnerClass1>();
    // The lambda captures its list, so that onListSelection can tell which of the two raised the
    // signal.
    for (OvList *list : {m_tileList, m_verticalList})
        connect(list, &OvList::selectionChanged, this, [this, list](int index) { onListSelection(list, index); });

    m_loadingPrompt = new LoadingOverlay(contentArea(), QStringLiteral("loadingPrompt"), QMargins(24, 20, 24, 20));
    m_loadingPrompt->addPrompt(text(QStringLiteral("mobile.mediaLibrary.loadingPrompt")),
                                    QStringLiteral("loadingText"), LoadingOverlay::PromptPlace::Below, 10);

    m_noAssetsPrompt = new QLabel(contentArea());
    m_noAssetsPrompt->setObjectName(QStringLiteral("noAssetsPrompt"));
    // Plain text keeps QLabel from guessing at markup in the label, as its default format would.
    m_noAssetsPrompt->setTextFormat(Qt::PlainText);
    m_noAssetsPrompt->setAlignment(Qt::AlignCenter);
    m_noAssetsPrompt->setWordWrap(true);
    // The constructor never runs updatePrompts, so this label and the next are hidden by hand
    // until a setter decides about them.
    m_noAssetsPrompt->hide();
    m_listingFailedPrompt =
        new QLabel(text(QStringLiteral("common.views.mediaCollectionView.listingFailed")), contentArea());
    m_listingFailedPrompt->setObjectName(QStringLiteral("listingFailedPrompt"));
    m_listingFailedPrompt->setTextFormat(Qt::PlainText);
    m_listingFailedPrompt->setAlignment(Qt::AlignCenter);
    m_listingFailedPrompt->setWordWrap(true);
    m_listingFailedPrompt->hide();

    // The lists share one cell; the prompts lie over them.
    auto *cell = new QGridLayout;
    cell->setContentsMargins(0, 0, 0, 0);
    cell->addWidget(m_tileList, 0, 0);
    cell->addWidget(m_verticalList, 0, 0);
    cell->addWidget(m_noAssetsPrompt, 0, 0, Qt::AlignCenter);
    cell->addWidget(m_listingFailedPrompt, 0, 0, Qt::AlignCenter);
    cell->addWidget(m_loadingPrompt, 0, 0, Qt::AlignCenter);
    // The stretch of 1 gives this cell all the height that the filter bar leaves over.
    column->addLayout(cell, 1);

    addSearchMenuItem();
    addRefreshMenuItem();
    addLogoutMenuItem();
    // These calls come last because they dereference the buttons and lists made above. They are
    // made directly because setCurrentMediaFilter would return early: the filter already starts at
    // SHOW_ALL_MEDIA.
    updateFilterButtons();
    updateLists();
    applyOrientation();
}

MediaCollectionView::~MediaCollectionView()
{
    // The asset is shared and may outlive the screen, so the listener that captures this view is
    // taken off here.
    unwatch();
}

QWidget *MediaCollectionView::buildFilterBar()
{
    m_mediaFilterControls = new QWidget(contentArea());
    m_mediaFilterControls->setObjectName(QStringLiteral("mediaFilterControls"));
    // Lets the style paint the bar's background, so that a style sheet can set it on a plain
    // widget.
    m_mediaFilterControls->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(m_mediaFilterControls);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(0);
    for (const MediaFilter &filter : mediaFilters()) {
        auto *button = new QToolButton(m_mediaFilterControls);
        button->setObjectName(filter.buttonName);
        button->setAutoRaise(true);
        button->setIconSize(QSize(FILTER_ICON_SIZE, FILTER_ICON_SIZE));
        // The button shows a picture alone, so its label goes into the tooltip and the name read
        // by assistive tools. The picture itself comes later, from updateFilterButtons.
        button->setToolTip(getMediaFilterLabel(filter.id));
        button->setAccessibleName(getMediaFilterLabel(filter.id));
        connect(button, &QToolButton::clicked, this, [this, filter] { onFilterClicked(filter); });
        // One stretch before each button and one after the last share the spare width equally:
        // five buttons get six equal gaps.
        row->addStretch(1);
        row->addWidget(button);
        m_filterButtons.append(button);
    }
    row->addStretch(1);
    return m_mediaFilterControls;
}

// Finds the button by the position of its filter. An unknown id gives null, and so does a position
// without a button, since value() is bounds-checked.
QToolButton *MediaCollectionView::filterButton(const QString &filterId) const
{
    const QList<MediaFilter> &filters = mediaFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i].id == filterId)
            return m_filterButtons.value(i);
    }
    return nullptr;
}

void MediaCollectionView::onFilterClicked(const MediaFilter &filter)
{
    // The filter is set before the signal goes out, so that a listener reading it finds the new
    // one. The signal follows even when the filter was already current: a second tap on the same
    // button therefore loads the listing again.
    setCurrentMediaFilter(filter.id);
    if (filter.id == SHOW_ALL_MEDIA)
        Q_EMIT showAllMedia();
    else if (filter.id == SHOW_PHOTO_MEDIA)
        Q_EMIT showPhotoMedia();
    else if (filter.id == SHOW_MUSIC_MEDIA)
        Q_EMIT showMusicMedia();
    else if (filter.id == SHOW_VIDEO_MEDIA)
        Q_EMIT showVideoMedia();
    else if (filter.id == SHOW_DOCUMENT_MEDIA)
        Q_EMIT showDocumentMedia();
}

void MediaCollectionView::setData(const QVariant &data)
{
    // The base stores the data first, because collection() below reads it back through data().
    OvView::setData(data);
    const AssetVO::Ptr shown = collection();
    setTitle(shown ? shown->name() : QString());
    const std::shared_ptr<AssetList> children = shown ? shown->getchildren() : nullptr;
    m_tileList->setCollection(children);
    m_verticalList->setCollection(children);
    // Watching starts before the two updates, and the old collection is let go in the same call,
    // so its changes no longer reach this screen.
    watch(shown);
    updatePrompts();
    updateSubTitle();
}

AssetVO::Ptr MediaCollectionView::collection() const
{
    // By class: a media-source root that no listing has reached has no type yet.
    const AssetVO::Ptr asset = AssetIconFactory::toAsset(data());
    // The two casts are only tested, and the asset itself is returned; || binds tighter than ?:,
    // so both casts together form the condition.
    return std::dynamic_pointer_cast<FolderVO>(asset) || std::dynamic_pointer_cast<AlbumVO>(asset) ? asset : nullptr;
}

void MediaCollectionView::watch(const AssetVO::Ptr &shown)
{
    // Dropping the old subscriptions first keeps a second setData with the same asset from
    // doubling them.
    unwatch();
    // The strong reference keeps the asset alive until unwatch has removed the listener from it.
    m_watched = shown;
    if (!shown)
        return;
    // Counts and entries change in place as answers are merged.
    shown->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this, [this](const PropertyChangeEvent &) {
        updatePrompts();
        updateSubTitle();
    });
    // Only the number of entries is read: entries set by a merged page leave it as it is.
    ListCollectionView *children = shown->getchildren().get();
    const auto recount = [this] {
        updatePrompts();
        updateSubTitle();
    };
    // The connections go to the collection that the asset holds at this moment, which must not be
    // null. They are kept in a list so that unwatch can cut exactly these.
    m_watching.append(connect(children, &QAbstractItemModel::rowsInserted, this, recount));
    m_watching.append(connect(children, &QAbstractItemModel::rowsRemoved, this, recount));
    m_watching.append(connect(children, &QAbstractItemModel::modelReset, this, recount));
}

// Can be called at any time, also twice in a row: with nothing watched, the list is empty and the
// pointer null, so no step has an effect.
void MediaCollectionView::unwatch()
{
    for (const QMetaObject::Connection &c : std::as_const(m_watching))
        disconnect(c);
    m_watching.clear();
    if (m_watched)
        m_watched->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this);
    m_watched.reset();
}

// Changes the display alone and requests nothing. The mediator relies on this when it picks the
// first filter and decides separately whether to load; a tap goes through onFilterClicked, whose
// signal does load.
void MediaCollectionView::setCurrentMediaFilter(const QString &filterId)
{
    if (m_currentMediaFilter == filterId)
        return;
    m_currentMediaFilter = filterId;
    updateFilterButtons();
    updateLists();
    updatePrompts();
    updateSubTitle();
    Q_EMIT currentMediaFilterChanged();
}

// A null parent means that no answer has arrived yet, which holds back the subtitle and the empty
// prompt. Assets are compared by pointer, so setting the same one again does nothing even if its
// counts changed; the listener set in watch covers that case.
void MediaCollectionView::setParentAsset(const AssetVO::Ptr &asset)
{
    if (m_parentAsset == asset)
        return;
    m_parentAsset = asset;
    updatePrompts();
    updateSubTitle();
    Q_EMIT parentAssetChanged();
}

// The early return keeps a repeated call from starting or stopping the animation again.
void MediaCollectionView::setShowingLoadingIndicator(bool showing)
{
    if (m_showingLoadingIndicator == showing)
        return;
    m_showingLoadingIndicator = showing;
    if (showing)
        loadingAnimation()->play();
    else
        loadingAnimation()->stop();
    updatePrompts();
    Q_EMIT showingLoadingIndicatorChanged();
}

// Unlike the other setters here it raises no signal. Clearing the flag brings the subtitle back,
// provided that the collection is initialized and a parent is set.
void MediaCollectionView::setListingFailed(bool failed)
{
    if (m_listingFailed == failed)
        return;
    m_listingFailed = failed;
    updatePrompts();
    updateSubTitle();
}

// Makes the same photo test as updateLists. The two must agree, or selections would be read from
// the hidden list.
OvList *MediaCollectionView::getCurrentListView() const
{
    return m_currentMediaFilter == SHOW_PHOTO_MEDIA ? m_tileList : m_verticalList;
}

AssetVO::Ptr MediaCollectionView::selectedAsset() const
{
    return AssetIconFactory::toAsset(getCurrentListView()->selectedItem());
}

void MediaCollectionView::clearSelection()
{
    // Both lists are cleared, the hidden one too, so that no old choice waits there when the
    // filter changes. Should a list report the -1, onListSelection ignores it.
    for (OvList *list : {m_tileList, m_verticalList})
        list->setSelectedIndex(-1);
}

void MediaCollectionView::onListSelection(OvList *list, int index)
{
    // A negative index is a cleared selection, not a tap. The list check drops a signal from the
    // hidden list, because selectedAsset would then read the other one.
    if (index >= 0 && list == getCurrentListView())
        Q_EMIT assetSelected();
}

void MediaCollectionView::clearQueuedImageRequests()
{
    ApplicationContentCache::get().removeAllQueueEntries();
}

QString MediaCollectionView::getMediaFilterLabel(const QString &filterId)
{
    for (const MediaFilter &filter : mediaFilters()) {
        if (filter.id == filterId)
            return text(filter.labelKey);
    }
    return {};
}

QString MediaCollectionView::getNoMediaLabel(const QString &filterId)
{
    // The prefix comes first, then a space and the filter's label, so translated texts have to
    // read well in that order.
    return text(QStringLiteral("common.views.mediaCollectionView.noMedia")) + u' ' + getMediaFilterLabel(filterId);
}

// Under the "all" filter the count argument is ignored: a parent with 12 files and 3 folders gives
// "12", the files text, a comma, "3" and the folders text. Under another filter a count of 7 gives
// "7" and the filter's label.
QString MediaCollectionView::getSubTitle(int count, const QString &filterId) const
{
    if (filterId == SHOW_ALL_MEDIA) {
        if (!m_parentAsset)
            return {};
        return QString::number(m_parentAsset->numberFiles()) + u' '
            + text(QStringLiteral("common.views.folderThumbnail.files")) + QStringLiteral(", ")
            + QString::number(m_parentAsset->numberFolders()) + u' '
            + text(QStringLiteral("common.views.folderThumbnail.folders"));
    }
    return QString::number(count) + u' ' + getMediaFilterLabel(filterId);
}

void MediaCollectionView::updateSubTitle()
{
    // Nothing to count until the collection is ready, nor while no listing has reached it
    // (a media-source root has no counts of its own), nor once its listing failed (the slots
    // it emptied are no entries).
    const AssetVO::Ptr shown = collection();
    if (!m_parentAsset || !shown || !shown->isInitialized() || m_listingFailed) {
        setSubTitle({});
        return;
    }
    // The size counts the slots of the collection, whether or not each has been filled with an
    // entry.
    setSubTitle(getSubTitle(int(shown->getchildren()->size()), m_currentMediaFilter));
}

// Shows at most one prompt. Loading wins over a failure, and a failure wins over an empty
// collection; with an entry present and neither flag set, all three are hidden.
void MediaCollectionView::updatePrompts()
{
    m_loadingPrompt->setVisible(m_showingLoadingIndicator);
    if (m_showingLoadingIndicator)
        m_loadingPrompt->raise();
    // Empty only once a listing has said so: a root that none has reached, or whose listing
    // failed, is not known to be empty.
    const AssetVO::Ptr shown = collection();
    const bool empty = m_parentAsset && shown && shown->isInitialized() && shown->getchildren()->size() == 0;
    // The text is set even while the prompt is hidden, so it matches the filter whenever the
    // prompt appears.
    m_noAssetsPrompt->setText(getNoMediaLabel(m_currentMediaFilter));
    m_noAssetsPrompt->setVisible(empty && !m_listingFailed && !m_showingLoadingIndicator);
    m_listingFailedPrompt->setVisible(m_listingFailed && !m_showingLoadingIndicator);
}

// One button carries the selected picture when the current id is in the table; with an unknown id,
// none does. The second bound guards against fewer buttons than filters.
void MediaCollectionView::updateFilterButtons()
{
    const QList<MediaFilter> &filters = mediaFilters();
    for (qsizetype i = 0; i < filters.size() && i < m_filterButtons.size(); ++i) {
        const bool current = filters[i].id == m_currentMediaFilter;
        m_filterButtons[i]->setIcon(QIcon(current ? filters[i].selectedImage : filters[i].image));
    }
}

void MediaCollectionView::updateLists()
{
    const bool photos = m_currentMediaFilter == SHOW_PHOTO_MEDIA;
    m_tileList->setVisible(photos);
    m_verticalList->setVisible(!photos);
}

void MediaCollectionView::onViewDeactivate()
{
    // Stops the animation but leaves the flag as it is; the mediator clears that when it handles
    // the deactivation.
    loadingAnimation()->stop();
    OvView::onViewDeactivate();
}

void MediaCollectionView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    // The widget already has its new size when this event arrives, so width() and height() can be
    // read at once.
    applyOrientation();
}

// A square counts as portrait, since the width must be greater: 400 by 400 gives one column, 401
// by 400 the grid. The constructor calls this too, so the row list has a layout before the first
// resize.
void MediaCollectionView::applyOrientation()
{
    // Only the row list changes: one column in portrait, a grid of tiles in landscape.
    m_landscape = width() > height();
    m_verticalList->setListLayout(m_landscape ? OvList::Layout::Tile : OvList::Layout::Vertical);
    // The tile size matters to the grid alone, so portrait leaves it untouched.
    if (m_landscape)
        m_verticalList->setTileSize(MediaCollectionViewInnerClass1::LANDSCAPE_TILE_SIZE);
}

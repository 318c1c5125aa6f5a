#include "screens/SearchViewMediator.h"

#include "common/Constants.h"
#include "model/AudioVO.h"
#include "model/FileVO.h"
#include "model/ImageVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "model/VideoVO.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/RequestReleaseScope.h"
#include "remote/ToolBox.h"
#include "screens/SearchView.h"
#include "services/MarvossMediaSourceProxy.h"
#include "shell/ApplicationFacade.h"
#include "ui/pictures/AssetIconFactory.h"

#include <QLoggingCategory>

// The threshold is critical, so the qCWarning() messages below stay silent unless a logging rule
// enables warnings for this category.
Q_LOGGING_CATEGORY(lcSearchViewMediator, "clients.mobile.common.view.SearchViewMediator", QtCriticalMsg)

namespace {
// Matches by class, subclasses included; a null asset matches nothing.
template<class T>
bool isA(const AssetVO::Ptr &asset)
{
    return dynamic_cast<const T *>(asset.get()) != nullptr;
}
} // namespace

SearchViewMediator::SearchViewMediator(OvView *view) : OvViewMediator(NAME, view)
{
    auto *search = qobject_cast<SearchView *>(view);
    if (!search)
        return;
    // Kept so that handleViewDeactivate() can cut them; handleViewActivate() does not make them
    // again. The five filter signals share one handler, which reads the chosen filter from the
    // screen.
    m_viewEvents = {
        listen(search, &SearchView::performSearch, [this] { onPerformSearch(); }),
        listen(search, &SearchView::assetSelected, [this] { onAssetSelected(); }),
        listen(search, &SearchView::searchAllMedia, [this] { onSearchFilterChange(); }),
        listen(search, &SearchView::searchPhotoMedia, [this] { onSearchFilterChange(); }),
        listen(search, &SearchView::searchMusicMedia, [this] { onSearchFilterChange(); }),
        listen(search, &SearchView::searchVideoMedia, [this] { onSearchFilterChange(); }),
        listen(search, &SearchView::searchDocumentMedia, [this] { onSearchFilterChange(); }),
    };
}

// Null when there is no view or it is of another class; the handlers check for that before they
// use it.
SearchView *SearchViewMediator::searchView() const
{
    return qobject_cast<SearchView *>(view());
}

QStringList SearchViewMediator::listNotificationInterests() const
{
    return {Constants::MV_SEARCH_SUCCESS, Constants::MV_SEARCH_FAULT};
}

void SearchViewMediator::handleNotification(const Notification &notification)
{
    if (notification.getName() == Constants::MV_SEARCH_SUCCESS)
        onSearchSuccess(notification.getBody().value<std::shared_ptr<SearchResultsVO>>());
    else if (notification.getName() == Constants::MV_SEARCH_FAULT)
        onSearchFault();
}

AssetList::FilterFunction SearchViewMediator::getMediaFilterFunction(const QString &filterId)
{
    if (filterId == SearchView::SEARCH_PHOTO_MEDIA)
        return &isA<ImageVO>;
    if (filterId == SearchView::SEARCH_MUSIC_MEDIA)
        return &isA<AudioVO>;
    if (filterId == SearchView::SEARCH_VIDEO_MEDIA)
        return &isA<VideoVO>;
    if (filterId == SearchView::SEARCH_DOCUMENT_MEDIA)
        return &isA<FileVO>;
    // SEARCH_ALL_MEDIA has no branch of its own and ends here as well.
    return [](const AssetVO::Ptr &) { return true; };
}

void SearchViewMediator::applyMediaFilterToSearchResults(const std::shared_ptr<SearchResultsVO> &results,
                                                         const QString &filterId)
{
    if (!results)
        return;
    // The function and the id must belong together, because handleViewActivate() picks the
    // function again from the id alone. The refresh follows once both are set.
    results->setFilterFunction(getMediaFilterFunction(filterId));
    results->setFilterFunctionID(filterId);
    results->refresh();
}

void SearchViewMediator::handleViewActivate()
{
    // Back from a screen opened from here: the kept answer under the filter it had.
    SearchView *search = searchView();
    const std::shared_ptr<SearchResultsVO> results = search ? search->currentSearchResults() : nullptr;
    if (!results)
        return;
    const QString filter =
        results->filterFunctionID().isEmpty() ? SearchView::SEARCH_ALL_MEDIA : results->filterFunctionID();
    applyMediaFilterToSearchResults(results, filter);
    search->setCurrentSearchFilter(filter);
    // The screen is made afresh with an empty field: filled with the query of the results on
    // show, a filter tap narrows them instead of searching for nothing.
    search->setQueryText(results->query());
}

void SearchViewMediator::handleViewDeactivate()
{
    // A search still under way must not leave the spinner turning on a screen that has been left.
    if (SearchView *search = searchView())
        search->setShowLoadingIndicator(false);
    for (const QMetaObject::Connection &connection : std::as_const(m_viewEvents))
        QObject::disconnect(connection);
    m_viewEvents.clear();
}

void SearchViewMediator::onPerformSearch()
{
    SearchView *search = searchView();
    if (!search)
        return;
    // Compared with the query the device echoed for the answer on show, not with what was
    // typed last: a query still on its way is sent again.
    const QString query = search->searchQuery();
    const std::shared_ptr<SearchResultsVO> results = search->currentSearchResults();
    if (query.size() < SearchView::MIN_QUERY_LENGTH || (results && results->query() == query))
        return;
    Facade *bus = facade();
    const auto mediaSource =
        bus ? bus->retrieveProxyAs<MarvossMediaSourceProxy>(MarvossMediaSourceProxy::NAME) : nullptr;
    if (!mediaSource) {
        qCWarning(lcSearchViewMediator) << "no media-source proxy registered; nothing searched";
        return;
    }
    search->setShowLoadingIndicator(true);
    // A reply that the pipeline keeps to itself (session time-out, forbidden, release
    // mismatch) sends neither answer nor fault; it ends the loading prompt all the same.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    const RequestReleaseScope release([weak] {
        if (const auto self = std::static_pointer_cast<SearchViewMediator>(weak.lock())) {
            if (SearchView *shown = self->searchView())
                shown->setShowLoadingIndicator(false);
        }
    });
    mediaSource->search(query, false);
}

void SearchViewMediator::onSearchSuccess(const std::shared_ptr<SearchResultsVO> &answer)
{
    SearchView *search = searchView();
    if (!search || !answer)
        return;
    search->setShowLoadingIndicator(false);
    const std::shared_ptr<SearchResultsVO> held = search->currentSearchResults();
    if (held && held->query() != answer->query())
        held->clearAssets();
    applyMediaFilterToSearchResults(answer, search->currentSearchFilter());
    // The field follows the results on show, unless the user has typed another query since.
    const QString typed = search->searchQuery();
    if (typed.isEmpty() || (held && typed == held->query()))
        search->setQueryText(answer->query());
    search->setCurrentSearchResults(answer);
}

void SearchViewMediator::onSearchFault()
{
    SearchView *search = searchView();
    if (!search)
        return;
    // The held answer stays the screen data after it is emptied, so the screen does not go back to
    // its hint.
    search->setShowLoadingIndicator(false);
    if (const std::shared_ptr<SearchResultsVO> held = search->currentSearchResults())
        held->clearAssets();
}

void SearchViewMediator::onSearchFilterChange()
{
    SearchView *search = searchView();
    if (!search)
        return;
    const std::shared_ptr<SearchResultsVO> held = search->currentSearchResults();
    if (!held)
        return; // the filter applies to the next answer
    // With an answer to "rock" on show and "jazz" in the field, "jazz" is searched. The new filter
    // need not be passed along, since onSearchSuccess() reads it from the screen.
    if (held->query() != search->searchQuery()) {
        // A new query in the field: its answer comes up under the new filter.
        held->clearAssets();
        onPerformSearch();
        return;
    }
    applyMediaFilterToSearchResults(held, search->currentSearchFilter());
}

void SearchViewMediator::onAssetSelected()
{
    SearchView *search = searchView();
    if (!search)
        return;
    const AssetVO::Ptr item = AssetIconFactory::toAsset(search->selectedItem());
    const std::shared_ptr<SearchResultsVO> results = search->currentSearchResults();
    if (!item || !results)
        return;
    // The viewers browse the results, not the item's folder.
    const QString type = item->type();
    QString screen;
    QVariant data;
    if (type == AssetVO::IMAGE_TYPE) {
        screen = QStringLiteral("PhotoView");
        data = QVariant::fromValue(std::make_shared<MediaCollectionVO>(results, item, false));
    } else if (type == AssetVO::AUDIO_TYPE) {
        screen = QStringLiteral("MusicView");
        data = QVariant::fromValue(std::make_shared<MediaCollectionVO>(results, item, true));
    } else if (type == AssetVO::VIDEO_TYPE) {
        screen = QStringLiteral("VideoView");
        data = QVariant::fromValue(item);
    } else if (type == AssetVO::DOCUMENT_TYPE) {
        showDocView(item);
        // The screen stays; a second tap on the same document opens it again.
        search->clearSelection();
        return;
    } else if (type == AssetVO::FOLDER_TYPE) {
        screen = QStringLiteral("MediaCollectionView");
        data = QVariant::fromValue(item);
    } else {
        return;
    }
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{screen, data});
}

void SearchViewMediator::showDocView(const AssetVO::Ptr &asset)
{
    // The href comes from the device: only a web address on the device itself goes to the
    // browser, never another scheme or host.
    const QString url = ToolBox::buildURL(asset->href() + QStringLiteral("/download"));
    // The check is made on the finished URL, the same string that goToURL() receives, so what is
    // opened is what was checked.
    if (!ToolBox::isDeviceWebAddress(url)) {
        qCWarning(lcSearchViewMediator) << "a document outside the device is not opened";
        return;
    }
    ToolBox::goToURL(url, Constants::_BLANK);
}

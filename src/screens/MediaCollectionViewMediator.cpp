/*
 * Loads what the contents screen shows and tells the screen how it went. Activation starts a
 * timer; when it fires, a filter is chosen and the contents are either requested or, for a folder
 * that needs no request, checked by modification time. Listing requests go through
 * loadCollectionContents, and their answers return as notifications, matched by asset or, for a
 * failed album, by m_loadingNumber. Success and failure both end in onContentsAnswer, which stops
 * the indicator and gives the view its parent asset. A chosen entry opens another screen or, if it
 * is a document, an address.
 */
#include "screens/MediaCollectionViewMediator.h"

#include "common/Constants.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "platform/ClockTimer.h"
#include "platform/EcmaScript.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/RequestReleaseScope.h"
#include "remote/ToolBox.h"
#include "screens/MediaCollectionView.h"
#include "services/AlbumsProxy.h"
#include "services/ContentsRequestNumber.h"
#include "services/DirectoryContentsProxy.h"
#include "services/MarvossMediaSourceProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/lists/OvList.h"
#include "ui/pictures/AssetIconFactory.h"

#include <QLoggingCategory>

// The threshold is critical, so the warning in showDocView stays silent unless logging rules
// enable this category.
Q_LOGGING_CATEGORY(lcMediaCollectionViewMediator, "clients.mobile.common.view.MediaCollectionViewMediator", QtCriticalMsg)

MediaCollectionViewMediator::MediaCollectionViewMediator(OvView *view)
    : OvViewMediator(NAME, view), m_initTimer(std::make_unique<ClockTimer>())
{
    m_initTimer->setSingleShot(true);
    m_initTimer->setInterval(INIT_DELAY_MS);
    // The timer is both sender and context, and this mediator owns it, so the callback cannot run
    // once the mediator is gone.
    QObject::connect(m_initTimer.get(), &ClockTimer::timeout, m_initTimer.get(), [this] { initializeDataProvider(); });
    auto *contents = qobject_cast<MediaCollectionView *>(view);
    // Without a view of the expected class nothing is connected, and the methods below return
    // early or do nothing for the same reason.
    if (!contents)
        return;
    listen(contents, &MediaCollectionView::assetSelected, [this] { onAssetSelected(); });
    listen(contents, &MediaCollectionView::showAllMedia, [this] { onFilter(MediaCollectionView::SHOW_ALL_MEDIA); });
    listen(contents, &MediaCollectionView::showPhotoMedia, [this] { onFilter(MediaCollectionView::SHOW_PHOTO_MEDIA); });
    listen(contents, &MediaCollectionView::showMusicMedia, [this] { onFilter(MediaCollectionView::SHOW_MUSIC_MEDIA); });
    listen(contents, &MediaCollectionView::showVideoMedia, [this] { onFilter(MediaCollectionView::SHOW_VIDEO_MEDIA); });
    listen(contents, &MediaCollectionView::showDocumentMedia,
           [this] { onFilter(MediaCollectionView::SHOW_DOCUMENT_MEDIA); });
}

// Defined here, where ClockTimer is a complete type, as unique_ptr needs for deleting it.
MediaCollectionViewMediator::~MediaCollectionViewMediator() = default;

MediaCollectionView *MediaCollectionViewMediator::collectionView() const
{
    return qobject_cast<MediaCollectionView *>(view());
}

AssetVO::Ptr MediaCollectionViewMediator::collection() const
{
    MediaCollectionView *contents = collectionView();
    return contents ? contents->collection() : nullptr;
}

// The two contents successes have no branch of their own in handleNotification; they fall through
// to its last case, which compares the asset.
QStringList MediaCollectionViewMediator::listNotificationInterests() const
{
    return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS, Constants::GET_DIRECTORY_CONTENTS_FAILURE,
            Constants::GET_ALBUM_CONTENT_SUCCESS, Constants::GET_ALBUM_CONTENT_FAILURE,
            Constants::GET_DIRECTORY_LAST_MODIFIED_SUCCESS};
}

void MediaCollectionViewMediator::handleNotification(const Notification &notification)
{
    const QString &name = notification.getName();
    if (name == Constants::GET_DIRECTORY_LAST_MODIFIED_SUCCESS) {
        // Leaves before onContentsAnswer: this answer ends no listing, so it must not stop the
        // indicator of one still running.
        onGetDirectoryLastModifiedSuccess(notification.getBody());
        return;
    }
    const AssetVO::Ptr node = collection();
    if (name == Constants::GET_DIRECTORY_CONTENTS_FAILURE) {
        // The body holds the asset, then the errors. value() gives an invalid variant for a
        // missing entry, so a short body does not read past the end.
        const QVariantList body = notification.getBody().toList();
        if (node && AssetIconFactory::toAsset(body.value(0)) == node)
            onListingFailed(body.value(1).value<MarvossErrors>());
    } else if (name == Constants::GET_ALBUM_CONTENT_FAILURE) {
        // The albums proxy names no album but the load's number, and has shown the errors
        // itself: another screen's album load that failed is not this screen's.
        if (m_loadingNumber != 0 && ContentsRequestNumber::fromType(notification.getType()) == m_loadingNumber)
            onListingFailed({});
    } else if (node && AssetIconFactory::toAsset(notification.getBody()) == node) {
        // The listing of this collection has succeeded, so a later album failure can no longer be
        // matched to this load.
        m_loadingNumber = 0;
        if (MediaCollectionView *contents = collectionView())
            contents->setListingFailed(false);
    }
    onContentsAnswer(); // any folder's or album's, whoever asked
}

// An album failure arrives here with an empty list, which sets the failed state and leaves the
// error dialog alone.
void MediaCollectionViewMediator::onListingFailed(const MarvossErrors &errors)
{
    m_loadingNumber = 0;
    if (MediaCollectionView *contents = collectionView())
        contents->setListingFailed(true);
    // The directory proxy tells no one: the error dialog says what failed. A transport
    // failure reaches the shell a second time, from the pipeline; the dialog shows it once.
    if (!errors.isEmpty())
        ModuleShell::getInstance()->reportSystemErrors(errors, false);
}

void MediaCollectionViewMediator::handleViewActivate()
{
    // Nothing is requested until the delay has passed; leaving the screen sooner cancels the load.
    m_initTimer->start();
}

void MediaCollectionViewMediator::handleViewDeactivate()
{
    m_initTimer->stop();
    // Ends the indicator but does not cancel a request under way.
    if (MediaCollectionView *contents = collectionView())
        contents->setShowingLoadingIndicator(false);
}

void MediaCollectionViewMediator::handleRefreshView()
{
    if (MediaCollectionView *contents = collectionView())
        loadCollectionContents(contents->getCurrentMediaFilter(), true);
}

// Picks the filter from the kind of collection, with "all" for one of no special kind. It then
// decides whether a request is needed, since setting the filter sends none.
void MediaCollectionViewMediator::initializeDataProvider()
{
    MediaCollectionView *contents = collectionView();
    const AssetVO::Ptr node = collection();
    if (!contents || !node)
        return;
    QString filter = MediaCollectionView::SHOW_ALL_MEDIA;
    if (node->isPhotoCollection())
        filter = MediaCollectionView::SHOW_PHOTO_MEDIA;
    else if (node->isMusicCollection())
        filter = MediaCollectionView::SHOW_MUSIC_MEDIA;
    else if (node->isVideoCollection())
        filter = MediaCollectionView::SHOW_VIDEO_MEDIA;
    else if (node->isDoucumentCollection())
        filter = MediaCollectionView::SHOW_DOCUMENT_MEDIA;
    contents->setCurrentMediaFilter(filter);

    // An untyped collection with 20 of 57 children loaded is requested in full; with 57 of 57 it
    // is shown as it stands. Under the other filters this test is skipped.
    if (filter == MediaCollectionView::SHOW_ALL_MEDIA && node->loadedChildren() != node->totalChildren()) {
        loadCollectionContents(Constants::SHOW_ALL_DOCS, true);
        return;
    }
    // No listing was requested, so no answer will set the parent. Without it the subtitle and the
    // empty prompt would stay hidden.
    contents->setParentAsset(node);
    // Albums have no modification time to check.
    if (const auto folder = std::dynamic_pointer_cast<FolderVO>(node)) {
        // The answer comes to onGetDirectoryLastModifiedSuccess, which reloads the folder if the
        // time differs.
        if (auto mediaSource = facade()->retrieveProxyAs<MarvossMediaSourceProxy>(MarvossMediaSourceProxy::NAME))
            mediaSource->getDirectoryLastModified(folder);
    }
}

void MediaCollectionViewMediator::loadCollectionContents(const QString &serverFilter, bool showIndicator)
{
    MediaCollectionView *contents = collectionView();
    const AssetVO::Ptr node = collection();
    if (!contents || !node)
        return;
    node->invalidateChildren();
    // The old failure is cleared before the indicator starts, so it cannot reappear when the
    // indicator ends.
    contents->setListingFailed(false);
    contents->setShowingLoadingIndicator(showIndicator);
    // Pictures still queued for the previous listing would otherwise compete with those of the new
    // one.
    contents->clearQueuedImageRequests();

    // A reply that the pipeline keeps to itself (session time-out, forbidden, release
    // mismatch) sends no answer; it ends the indicator all the same.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    // The scope lives to the end of the function, so the requests below start inside it. The
    // callback holds a weak reference because a reply can come after the screen has gone; lock()
    // then gives null and nothing happens. While it runs, the locked pointer keeps the mediator
    // alive.
    const RequestReleaseScope release([weak] {
        if (auto self = std::static_pointer_cast<MediaCollectionViewMediator>(weak.lock())) {
            self->m_loadingNumber = 0;
            self->onContentsAnswer();
        }
    });
    // The whole collection in one request. A folder that no listing has reached counts 0
    // children: asking for 0 would show it empty, so it gets its first page.
    if (const auto album = std::dynamic_pointer_cast<AlbumVO>(node)) {
        if (auto albums = facade()->retrieveProxyAs<AlbumsProxy>(AlbumsProxy::NAME))
            m_loadingNumber = albums->loadAlbumContents(album, 0, {}, album->numberFiles(), serverFilter,
                                                        Constants::SORT_USER_ORDERED, true);
    } else if (const auto folder = std::dynamic_pointer_cast<FolderVO>(node)) {
        // An initialized folder with 57 children asks for 57 from offset 0; one not yet
        // initialized asks for FIRST_PAGE_LENGTH.
        const int length = folder->isInitialized() ? folder->totalChildren() : FIRST_PAGE_LENGTH;
        if (auto directories = facade()->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME))
            m_loadingNumber =
                directories->loadDirectoryContents(folder, 0, {}, length, serverFilter == Constants::SHOW_ALL_DOCS,
                                                   serverFilter, Constants::SORT_NAME, true);
    }
}

// Translates the view's id into the server's value and reloads, also when that filter was already
// shown.
void MediaCollectionViewMediator::onFilter(const QString &filterId)
{
    loadCollectionContents(MediaCollectionView::serverFilterOf(filterId), true);
}

void MediaCollectionViewMediator::onContentsAnswer()
{
    MediaCollectionView *contents = collectionView();
    if (!contents)
        return;
    // The indicator goes first and the parent second. Both setters refresh the prompts, and the
    // empty prompt needs the indicator off and a parent set, so it can appear after the second.
    contents->setShowingLoadingIndicator(false);
    contents->setParentAsset(contents->collection());
}

void MediaCollectionViewMediator::onGetDirectoryLastModifiedSuccess(const QVariant &body)
{
    const QVariantList values = body.toList();
    const auto folder = std::dynamic_pointer_cast<FolderVO>(AssetIconFactory::toAsset(values.value(0)));
    const AssetVO::Ptr node = collection();
    // The null test comes first, so that a missing folder and a missing collection do not count as
    // a match.
    if (!folder || folder != node)
        return;
    const qint64 stored = EcmaScript::parseIntToInt32(folder->lastModified());
    // Equal times mean that the listing held is current. Any difference reloads, whether the new
    // time is later or earlier.
    if (stored == values.value(1).toLongLong())
        return;
    // Reloaded under the filter shown: a reload under "all" would put folders and documents
    // into the photo tiles.
    if (MediaCollectionView *contents = collectionView())
        loadCollectionContents(contents->getCurrentMediaFilter(), true);
}

// Routes by the entry's type. Pictures and songs travel together with the collection on screen,
// videos and folders alone; a type not listed here does nothing.
void MediaCollectionViewMediator::onAssetSelected()
{
    MediaCollectionView *contents = collectionView();
    const AssetVO::Ptr item = contents ? contents->selectedAsset() : nullptr;
    // Covers an empty slot as well as a missing view.
    if (!item)
        return;
    const QString type = item->type();
    // The collection on screen, not the item's parent: a record that a folder and an album
    // share has for parent whichever of them listed it last.
    const AssetVO::Ptr shown = contents->collection();
    if (type == AssetVO::IMAGE_TYPE || type == AssetVO::AUDIO_TYPE) {
        const bool song = type == AssetVO::AUDIO_TYPE; // a song starts at once
        const auto input = std::make_shared<MediaCollectionVO>(shown, item, song);
        pushView(song ? QStringLiteral("MusicView") : QStringLiteral("PhotoView"), QVariant::fromValue(input));
    } else if (type == AssetVO::VIDEO_TYPE) {
        pushView(QStringLiteral("VideoView"), QVariant::fromValue(item));
    } else if (type == AssetVO::DOCUMENT_TYPE) {
        showDocView(item);
        // The screen stays; a second tap on the same document opens it again.
        contents->clearSelection();
    } else if (type == AssetVO::FOLDER_TYPE) {
        // Opens another screen of this same kind, with the folder as its data.
        showMediaCollectionView(item);
    }
}

void MediaCollectionViewMediator::showDocView(const AssetVO::Ptr &asset)
{
    if (!asset)
        return;
    const QString url = ToolBox::buildURL(asset->href() + QStringLiteral("/download"));
    // Only an address on the device is opened. For any other the method logs a warning, without
    // the address, and returns.
    if (!ToolBox::isDeviceWebAddress(url)) {
        qCWarning(lcMediaCollectionViewMediator) << "document address is not on the device; not opened";
        return;
    }
    ToolBox::goToURL(url, Constants::_BLANK);
}

void MediaCollectionViewMediator::showMediaCollectionView(const AssetVO::Ptr &asset)
{
    pushView(QStringLiteral("MediaCollectionView"), QVariant::fromValue(asset));
}

void MediaCollectionViewMediator::pushView(const QString &screen, const QVariant &data)
{
    // The receiver gets a list of two in a fixed order, the screen's name and then its data.
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{screen, data});
}

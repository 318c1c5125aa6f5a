#include "screens/MediaSourcesViewMediator.h"

#include "common/Constants.h"
#include "common/MarvossError.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/MediaCollectionVO.h"
#include "model/UserVO.h"
#include "platform/ClockTimer.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/RequestReleaseScope.h"
#include "screens/MediaSourcesView.h"
#include "services/DirectoryContentsProxy.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"

#include <QLoggingCategory>

#include <vector>

// The threshold is critical, so the warning in loadFirstPage shows only when logging rules enable
// this category.
Q_LOGGING_CATEGORY(lcMediaSourcesViewMediator, "clients.mobile.modules.mediaLibrary.MediaSourcesViewMediator",
                   QtCriticalMsg)

MediaSourcesViewMediator::MediaSourcesViewMediator(OvView *view)
    : OvViewMediator(NAME, view), m_initTimer(std::make_unique<ClockTimer>())
{
    m_initTimer->setSingleShot(true);
    m_initTimer->setInterval(INIT_DELAY_MS);
    // The timer is its own context object, so the connection goes when the timer does.
    QObject::connect(m_initTimer.get(), &ClockTimer::timeout, m_initTimer.get(), [this] { initDataProvider(); });
    if (auto *library = qobject_cast<MediaSourcesView *>(view))
        listen(library, &MediaSourcesView::mediaSourceSelected, [this] { onMediaSourceSelected(); });
}

MediaSourcesViewMediator::~MediaSourcesViewMediator() = default;

MediaSourcesView *MediaSourcesViewMediator::mediaSourcesView() const
{
    return qobject_cast<MediaSourcesView *>(view());
}

QStringList MediaSourcesViewMediator::listNotificationInterests() const
{
    // Failures matter as much as successes, because either one ends a request that the overlay
    // waits for.
    return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS, Constants::GET_DIRECTORY_CONTENTS_FAILURE};
}

void MediaSourcesViewMediator::handleNotification(const Notification &notification)
{
    // Any folder's answer counts, whoever asked for it.
    const QString &name = notification.getName();
    if (name == Constants::GET_DIRECTORY_CONTENTS_FAILURE)
        onLoadFailed(notification.getBody());
    if (name == Constants::GET_DIRECTORY_CONTENTS_SUCCESS || name == Constants::GET_DIRECTORY_CONTENTS_FAILURE)
        onLoadAnswered();
}

void MediaSourcesViewMediator::onLoadFailed(const QVariant &body)
{
    // A root whose listing failed is no empty source: the error dialog says what failed (the
    // directory proxy tells no one; a transport failure that the pipeline reports as well
    // shows once).
    MediaSourcesView *library = mediaSourcesView();
    const std::shared_ptr<AssetList> roots = library ? library->rootFolders() : nullptr;
    const QVariantList values = body.toList();
    const auto folder = values.value(0).value<std::shared_ptr<FolderVO>>();
    const MarvossErrors errors = values.value(1).value<MarvossErrors>();
    if (!roots || !folder || errors.isEmpty())
        return;
    if (roots->contains(folder.get()))
        ModuleShell::getInstance()->reportSystemErrors(errors, false);
}

QList<std::shared_ptr<FolderVO>> MediaSourcesViewMediator::initMediaSources()
{
    QList<std::shared_ptr<FolderVO>> roots;
    const std::shared_ptr<UserVO> user = ModuleShell::getInstance()->user();
    if (!user)
        return roots;
    for (const std::shared_ptr<MediaSourceVO> &source : user->mediaSources()) {
        // Each source on its own: a root that reached the map another way (a search result)
        // is kept, and hides none of the others; a source added since the last visit shows.
        auto root = std::dynamic_pointer_cast<FolderVO>(AssetCache::instance().getAsset(source->uri()));
        if (!root) {
            root = FolderVO::create();
            root->setHref(source->uri());
            root->setName(source->name());
            root->setMediaSourceRoot(true);
            AssetCache::instance().addAsset(root);
        }
        roots.append(root);
    }
    return roots;
}

void MediaSourcesViewMediator::handleViewActivate()
{
    m_initTimer->start();
}

void MediaSourcesViewMediator::handleViewDeactivate()
{
    // The set-up timer may still fire; without its screen it does nothing.
    if (MediaSourcesView *library = mediaSourcesView())
        library->hideLoadingOverlay();
}

void MediaSourcesViewMediator::initDataProvider()
{
    MediaSourcesView *library = mediaSourcesView();
    if (!library)
        return;
    const QList<std::shared_ptr<FolderVO>> roots = showRoots(*library);
    for (const std::shared_ptr<FolderVO> &root : roots) {
        // A root that holds a loaded child keeps it; it is not asked again.
        if (root->loadedChildren() == 0)
            loadFirstPage(root);
    }
}

void MediaSourcesViewMediator::handleRefreshView()
{
    MediaSourcesView *library = mediaSourcesView();
    m_activeLoadRequests = 0;
    if (!library)
        return;
    const QList<std::shared_ptr<FolderVO>> roots = showRoots(*library);
    if (roots.isEmpty())
        return;
    library->showLoadingOverlay();
    for (const std::shared_ptr<FolderVO> &root : roots) {
        ++m_activeLoadRequests;
        loadFirstPage(root);
    }
}

QList<std::shared_ptr<FolderVO>> MediaSourcesViewMediator::showRoots(MediaSourcesView &library)
{
    const QList<std::shared_ptr<FolderVO>> roots = initMediaSources();
    std::vector<AssetVO::Ptr> shown(roots.begin(), roots.end());
    // The same tiles stay as they are.
    const std::shared_ptr<AssetList> current = library.rootFolders();
    if (!current || current->toVector() != shown)
        library.setData(QVariant::fromValue(std::make_shared<AssetList>(std::move(shown))));
    return roots;
}

void MediaSourcesViewMediator::loadFirstPage(const std::shared_ptr<FolderVO> &root)
{
    Facade *bus = facade();
    auto directories = bus ? bus->retrieveProxyAs<DirectoryContentsProxy>(DirectoryContentsProxy::NAME) : nullptr;
    if (!directories) {
        qCWarning(lcMediaSourcesViewMediator) << "no directory-contents proxy; root folder not loaded";
        return;
    }
    // A reply the pipeline keeps to itself (session time-out, forbidden, release mismatch)
    // sends no answer: it counts as one, so the overlay cannot wait for it for ever.
    const std::weak_ptr<OvViewMediator> weak = weak_from_this();
    // The weak pointer covers a reply released after the mediator has gone: lock() gives null and
    // nothing is counted. The scope lasts to the end of the function and so spans the load call.
    const RequestReleaseScope release([weak] {
        if (auto self = std::static_pointer_cast<MediaSourcesViewMediator>(weak.lock()))
            self->onLoadAnswered();
    });
    // One page from the start is enough here; the contents screen requests the whole collection
    // itself when it opens under "all" with children missing.
    directories->loadDirectoryContents(root, 0, {}, FIRST_PAGE_LENGTH, true, Constants::SHOW_ALL_DOCS,
                                       Constants::SORT_NAME, true);
}

void MediaSourcesViewMediator::onLoadAnswered()
{
    // A refresh of three roots counts 3, 2, 1, 0 and hides the overlay on the third answer.
    // Answers also come from loads that were never counted, such as those of initDataProvider, so
    // the count must stop at zero instead of going negative.
    if (m_activeLoadRequests > 0)
        --m_activeLoadRequests;
    if (m_activeLoadRequests == 0) {
        if (MediaSourcesView *library = mediaSourcesView())
            library->hideLoadingOverlay();
    }
}

void MediaSourcesViewMediator::onMediaSourceSelected()
{
    MediaSourcesView *library = mediaSourcesView();
    const std::shared_ptr<FolderVO> source = library ? library->selectedSource() : nullptr;
    if (!source)
        return;
    // Straight to the player only when every child is loaded and is a song.
    const int total = source->totalChildren();
    // With 12 of 12 songs loaded the player opens; with 12 of 40 the contents screen does, since
    // the rest is still unknown. The test for more than zero keeps out an empty folder, where 0
    // loaded equals 0 in total.
    if (source->isMusicCollection() && source->isInitialized() && source->loadedChildren() == total && total > 0) {
        // The player gets the folder wrapped in a MediaCollectionVO with no entry chosen, whereas
        // the contents screen below takes the folder itself as its data.
        sendNotification(ApplicationFacade::PUSH_VIEW,
                         QVariantList{QStringLiteral("MusicView"),
                                      QVariant::fromValue(std::make_shared<MediaCollectionVO>(source))});
        return;
    }
    sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{QStringLiteral("MediaCollectionView"), QVariant::fromValue(source)});
}

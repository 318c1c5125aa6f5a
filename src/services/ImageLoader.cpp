/*
 * Each start cancels the running download and raises a generation number; asynchronous answers
 * carry the number they were started with and are dropped once it no longer matches. A file URL
 * goes through a decoding job, a network URL through the fetcher, which decodes the body on its
 * way. Both paths meet in finish(), which completes the handle or sends the failure past the
 * filter to it. Failures that load() finds itself are queued, so it returns before the handle
 * reports them.
 */
#include "services/ImageLoader.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "services/IByteFetcher.h"
#include "services/ImageLoadHandle.h"
#include "services/MediaCacheManager.h"
#include "services/OvURLLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QUrl>

#include <utility>

Q_LOGGING_CATEGORY(lcImageLoader, "clients.mobile.common.util.ImageLoader", QtCriticalMsg)

namespace {

// One policy shared by all loaders, created on first use and empty until setSharingPolicy() fills
// it.
ImageLoader::SharingPolicy &sharingPolicy()
{
    static ImageLoader::SharingPolicy policy;
    return policy;
}

MarvossErrors undecodable(const QString &key, const QString &reason)
{
    qCDebug(lcImageLoader) << "not decodable:" << reason;
    return {MarvossError(ResourceManager::instance().getString(Constants::BUNDLE_NAME, key),
                         MarvossError::FORMAT_ERROR)};
}

// The canonical form of one of our own folders, resolved once: every stored picture shown
// resolved both folders again, two walks of their paths through the kernel each time. A
// folder not there yet is resolved again next time.
QString canonicalRoot(const QString &root)
{
    static QMutex lock;
    static QHash<QString, QString> known;
    QMutexLocker locked(&lock);
    if (const auto found = known.constFind(root); found != known.cend())
        return *found;
    const QString canonical = QFileInfo(root).canonicalFilePath();
    if (!canonical.isEmpty())
        known.insert(root, canonical);
    return canonical;
}

// Local files come from our own disk cache or from what is installed beside the program.
// A file URL from anywhere else (a device that names one as a picture) is not read; the
// file's own path is resolved every time, so that a link inside a folder of ours that points
// out of it is not followed.
bool isTrustedLocalFile(const QString &path)
{
    // The canonical path is empty when the file does not exist, so a missing file is refused here,
    // before any decoding.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    QStringList roots{QCoreApplication::applicationDirPath()};
    if (MediaCacheManager::hasInstance())
        roots << MediaCacheManager::instance().cacheDir();
    for (const QString &root : roots) {
        const QString base = canonicalRoot(root);
        // The added slash keeps sibling folders out: with the base /a/cache, /a/cache/x.png
        // matches and /a/cache2/x.png does not.
        if (!base.isEmpty() && canonical.startsWith(base + u'/'))
            return true;
    }
    return false;
}

} // namespace

ImageLoader::ImageLoader(std::shared_ptr<IByteFetcher> fetcher, QObject *parent)
    : QObject(parent)
    , m_fetcher(std::move(fetcher))
    , m_handle(new ImageLoadHandle())
{
}

ImageLoader::~ImageLoader()
{
    cancelFetch();
}

void ImageLoader::cancelFetch()
{
    // Zero means no download. The id is zeroed before cancel() is entered, so a call back into
    // this object finds nothing to cancel a second time.
    if (m_fetch && m_fetcher)
        m_fetcher->cancel(std::exchange(m_fetch, 0));
}

void ImageLoader::setSharingPolicy(SharingPolicy policy)
{
    sharingPolicy() = std::move(policy);
}

bool ImageLoader::isFileURL(const QString &url)
{
    return url.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

void ImageLoader::start(const QString &url)
{
    // The new generation also covers answers that are already on their way and that cancelling can
    // no longer stop.
    cancelFetch();
    ++m_generation;
    m_handle->setLoading(url);
}

void ImageLoader::load(const QString &url, bool checkPolicy)
{
    start(url);
    const quint64 generation = m_generation;
    if (isFileURL(url)) {
        const QString path = QUrl(url).toLocalFile();
        if (!isTrustedLocalFile(path)) {
            qCWarning(lcImageLoader) << "a picture outside the cache and the installation was refused";
            failLater(undecodable(QStringLiteral("caches.image.fileUnreadable"), QStringLiteral("untrusted path")), generation);
            return;
        }
        // The size is copied into the job, which runs on another thread and so must not read the
        // member.
        decode([path, size = m_decodeSize] { return ImageDecoder::decodeFile(path, size); }, url, checkPolicy, generation);
        return;
    }
    if (!m_fetcher) {
        failLater({MarvossError(ResourceManager::instance().getString(Constants::BUNDLE_NAME,
                                                                      QStringLiteral("caches.image.connectionFailed")),
                                MarvossError::MARVOSS_CONNECTION)},
                  generation);
        return;
    }
    // The fetcher may answer after this object has gone, so its callbacks test the pointer before
    // they read the generation.
    QPointer<ImageLoader> guard(this);
    m_fetch = m_fetcher->fetch(
        url,
        [guard, url, checkPolicy, generation](const ByteFetchReply &reply) {
            if (!guard || guard->m_generation != generation)
                return;
            // The download has ended; without this a later start() or close() would cancel an id
            // that is no longer in use.
            guard->m_fetch = 0;
            const MarvossErrors problems = OvURLLoader::problemsOf(reply);
            if (!problems.isEmpty()) {
                guard->failLater(problems, generation);
                return;
            }
            guard->takeFetched(reply.prepared, url, checkPolicy);
        },
        [guard, generation](qint64 received, qint64 total) {
            if (guard && guard->m_generation == generation)
                guard->reportProgress(received, total);
        },
        ImageDecoder::decoding(m_decodeSize));
}

void ImageLoader::loadFetched(const QByteArray &bytes, const std::any &prepared, const QString &url, bool checkPolicy)
{
    // Must come before the progress below, because setLoading() resets both byte counts.
    start(url);
    // The download is in whole.
    m_handle->setProgress(bytes.size(), bytes.size());
    takeFetched(prepared, url, checkPolicy);
}

void ImageLoader::takeFetched(const std::any &prepared, const QString &url, bool checkPolicy)
{
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing; that becomes a Result without an image, which finish() reports as a failure.
    const auto *result = std::any_cast<ImageDecoder::Result>(&prepared);
    finish(result ? *result : ImageDecoder::Result{{}, QStringLiteral("not decoded by the fetcher")}, url, checkPolicy);
}

void ImageLoader::reportProgress(qint64 loaded, qint64 total)
{
    m_handle->setProgress(loaded, total);
}

void ImageLoader::close()
{
    cancelFetch();
    ++m_generation;
    m_handle->setIdle();
}

void ImageLoader::decode(ImageDecoder::Job job, const QString &url, bool checkPolicy, quint64 generation)
{
    ImageDecoder::run(std::move(job), this, [this, url, checkPolicy, generation](const ImageDecoder::Result &result) {
        // run() already drops the result when this object is gone; the generation covers a loader
        // closed or started again meanwhile.
        if (generation == m_generation)
            finish(result, url, checkPolicy);
    });
}

void ImageLoader::finish(const ImageDecoder::Result &result, const QString &url, bool checkPolicy)
{
    if (!result.ok()) {
        fail(undecodable(isFileURL(url) ? QStringLiteral("caches.image.fileUnreadable")
                                        : QStringLiteral("caches.image.notImage"), result.error));
        return;
    }
    const SharingPolicy &policy = sharingPolicy();
    // The policy is asked only when the caller wants it checked and one is set; in the other cases
    // the picture is shareable.
    const bool shareable = !checkPolicy || !policy || policy(url);
    m_handle->complete(result.image, shareable);
}

void ImageLoader::failLater(const MarvossErrors &errors, quint64 generation)
{
    // The generation is compared when the event runs, not when it is queued, so a close() or a new
    // load in between drops the failure.
    QMetaObject::invokeMethod(
        this, [this, errors, generation] { if (generation == m_generation) fail(errors); }, Qt::QueuedConnection);
}

void ImageLoader::fail(const MarvossErrors &errors)
{
    // A filter that returns true without having started a load would leave the handle in Loading,
    // as nothing else ends this one.
    if (m_failureFilter && m_failureFilter(errors))
        return; // another load was started; the handle goes on loading
    m_handle->fail(errors);
}

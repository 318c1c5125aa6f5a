#include "services/MediaCacheManager.h"

#include "platform/HandOver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcMediaCacheManager, "clients.mobile.common.model.MediaCacheManager", QtCriticalMsg)

namespace {

std::unique_ptr<MediaCacheManager> &storage()
{
    static std::unique_ptr<MediaCacheManager> instance;
    return instance;
}

std::function<QString()> &applicationIdSource()
{
    static std::function<QString()> source;
    return source;
}

QString &documentsOverride()
{
    static QString folder;
    return folder;
}

QString applicationId()
{
    if (const auto &source = applicationIdSource())
        return source();
    return QCoreApplication::applicationName();
}

QString documentsFolder()
{
    if (!documentsOverride().isEmpty())
        return documentsOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

struct WriteResult
{
    bool ok = false;
    bool stored = false; // the entry's file exists afterwards
    QString error;
};

// Written under a temporary name and renamed over the entry once every byte is written, so
// that a crash of the program never leaves part of a file under an entry's name. Not flushed
// to the disk (QSaveFile would, once per file): a cache can lose its newest files to a power
// failure, and a stored file cut short does not decode and is fetched again (OvContentCache),
// while a flush per thumbnail kept the file thread, and the pictures waiting for it, seconds
// behind on a busy disk.
WriteResult writeFile(const QString &path, const QByteArray &bytes)
{
    auto failed = [&path](const QString &error) { return WriteResult{false, QFileInfo::exists(path), error}; };
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(true);
    if (!file.open()) {
        // The folder may have been removed behind the cache's back.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open())
            return failed(file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file.errorString());
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return {true, true, {}};
}

qint64 creationMillis(const QFileInfo &info)
{
    // Not every file system records a creation date.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born.toMSecsSinceEpoch() : info.lastModified().toMSecsSinceEpoch();
}

} // namespace

MediaCacheManager &MediaCacheManager::instance()
{
    auto &instance = storage();
    if (!instance) {
        instance.reset(new MediaCacheManager());
        // Dropped while the application object still exists, after waiting for file work.
        static const bool cleanupAdded = [] {
            qAddPostRoutine([] { storage().reset(); });
            return true;
        }();
        Q_UNUSED(cleanupAdded);
    }
    return *instance;
}

bool MediaCacheManager::hasInstance()
{
    return storage() != nullptr;
}

void MediaCacheManager::resetInstance()
{
    storage().reset();
}

void MediaCacheManager::setApplicationIdSource(std::function<QString()> source)
{
    applicationIdSource() = std::move(source);
}

void MediaCacheManager::setDocumentsFolder(const QString &folder)
{
    documentsOverride() = folder;
}

QString MediaCacheManager::entryFileName(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex());
}

MediaCacheManager::MediaCacheManager()
{
    m_fileThread.setMaxThreadCount(1);
    m_fileThread.setExpiryTimeout(-1);

    const QString appFolder = QDir(documentsFolder()).filePath(applicationId());
    m_cacheDir = QDir(appFolder).filePath(CACHE_DIR);
    m_cacheDirURL = fileUrl(m_cacheDir);
    if (!QDir().mkpath(m_cacheDir))
        qCWarning(lcMediaCacheManager) << "cannot create the cache folder" << m_cacheDir;
    recount();
}

MediaCacheManager::~MediaCacheManager()
{
    // Results still posted to this object are dropped with it.
    m_fileThread.waitForDone();
}

QString MediaCacheManager::getEntryByURL(const QString &key) const
{
    return getEntryByURL(key, entryFileName(key));
}

QString MediaCacheManager::getEntryByURL(const QString &key, const QString &name) const
{
    // The digest needs no encoding; the folder's URL was made once. Once the folder has been
    // listed, the names are known without asking the file system on this thread.
    const bool stored = m_namesKnown ? m_names.contains(name) : QFileInfo::exists(m_cacheDir + name);
    return stored ? m_cacheDirURL + name : key;
}

QString MediaCacheManager::addCacheEntry(const QString &key, const QByteArray &bytes, WriteListener onSuccess,
                                         WriteListener onFault, Node node)
{
    return addNamedCacheEntry(entryFileName(key), bytes, std::move(onSuccess), std::move(onFault), std::move(node));
}

QString MediaCacheManager::addNamedCacheEntry(const QString &name, const QByteArray &bytes, WriteListener onSuccess,
                                              WriteListener onFault, Node node)
{
    const QString url = m_cacheDirURL + name;
    auto responder = std::make_shared<WriteResponder>(url, std::move(onSuccess), std::move(onFault), std::move(node),
                                                      [this] { m_newEntriesEnabled = false; });
    m_pendingWriteBytes += bytes.size();
    // The path is put together on the file thread, which frees it: memory this thread allocates
    // for the other to free comes back to it only through its heap's lock.
    runFileTask([dir = m_cacheDir, name, bytes] { return writeFile(dir + name, bytes); },
                [this, responder, name, size = bytes.size()](const WriteResult &result) {
                    m_pendingWriteBytes -= size;
                    // A failed write leaves an earlier file of the entry as it was.
                    if (result.stored)
                        m_names.insert(name);
                    else
                        m_names.remove(name);
                    if (result.ok)
                        responder->onClose();
                    else
                        responder->onIOError(result.error);
                });
    m_cacheSize += bytes.size();
    updateDirty();
    return url;
}

void MediaCacheManager::removeCacheEntry(const QString &key)
{
    removeEntryFile(entryFileName(key));
}

void MediaCacheManager::removeEntryFile(const QString &name)
{
    // Gone from the record at once, and again when done: a write issued earlier may have put
    // it back in the meantime.
    m_names.remove(name);
    const QString path = m_cacheDir + name;
    runFileTask([path] { return QFile::remove(path); }, [this, name](bool) { m_names.remove(name); });
}

void MediaCacheManager::cleanCache()
{
    if (m_cacheDirty)
        recount();
    m_newEntriesEnabled = true;
}

QFileInfoList MediaCacheManager::getCurrentCachedEntries() const
{
    return QDir(m_cacheDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

qint64 MediaCacheManager::trimTarget()
{
    return CACHE_SIZE_BYTES - qint64(double(CACHE_SIZE_BYTES) * CACHE_CLEANUP_PERCENT);
}

void MediaCacheManager::updateDirty()
{
    m_cacheDirty = m_cacheSize >= CACHE_SIZE_BYTES;
}

void MediaCacheManager::recount()
{
    if (m_cleaningCache)
        return;
    m_cleaningCache = true;
    const QString dir = m_cacheDir;
    runFileTask(
        [dir] {
            Listing files;
            const QFileInfoList infos = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            files.reserve(infos.size());
            for (const QFileInfo &info : infos)
                files.append({info.absoluteFilePath(), info.size(), creationMillis(info)});
            return files;
        },
        [this](const Listing &files) { onListing(files); });
}

void MediaCacheManager::onListing(const Listing &files)
{
    m_cacheSize = 0;
    m_names.clear();
    m_names.reserve(files.size());
    for (const ListedFile &file : files) {
        m_cacheSize += file.size;
        m_names.insert(QFileInfo(file.path).fileName());
    }
    m_namesKnown = true;
    if (m_cacheSize >= CACHE_SIZE_BYTES) {
        m_cacheDirty = true;
        trim(files);
    } else {
        m_cleaningCache = false;
        m_cacheDirty = false;
    }
    Q_EMIT recountFinished();
}

void MediaCacheManager::trim(Listing files)
{
    const qint64 target = trimTarget();
    std::stable_sort(files.begin(), files.end(),
                     [](const ListedFile &a, const ListedFile &b) { return a.createdMs < b.createdMs; });
    int deleted = 0;
    for (const ListedFile &file : std::as_const(files)) {
        removeEntryFile(QFileInfo(file.path).fileName());
        m_cacheSize -= file.size;
        ++deleted;
        if (m_cacheSize <= target)
            break;
    }
    qCDebug(lcMediaCacheManager) << "trimmed" << deleted << "files, total now" << m_cacheSize;
    m_cleaningCache = false;
    m_cacheDirty = false;
}

template<class Work, class Done> void MediaCacheManager::runFileTask(Work work, Done done)
{
    ++m_pendingOperations;
    std::function<void()> task = [this, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        addResult([result = std::move(result), done = std::move(done)]() mutable { done(result); });
    };
    bool start = false;
    {
        QMutexLocker lock(&m_tasksLock);
        m_tasks.push_back(std::move(task));
        start = !std::exchange(m_draining, true);
    }
    if (start)
        m_fileThread.start([this] { drainTasks(); });
}

void MediaCacheManager::drainTasks()
{
    // One runner at a time takes the tasks in the order they were issued. Results go to the
    // owner's thread when the queue is empty, or in batches of RESULT_BATCH_MS while a long
    // one (writes wait for the disk) is worked through: one wake-up there for many files.
    QElapsedTimer batch;
    for (;;) {
        std::function<void()> task;
        {
            QMutexLocker lock(&m_tasksLock);
            if (m_tasks.empty()) {
                m_draining = false;
                break;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
        if (!batch.isValid()) {
            batch.start();
        } else if (batch.elapsed() >= RESULT_BATCH_MS) {
            postResults();
            batch.invalidate();
        }
    }
    postResults();
}

void MediaCacheManager::addResult(std::function<void()> result)
{
    QMutexLocker lock(&m_resultsLock);
    m_results.push_back(std::move(result));
}

void MediaCacheManager::postResults()
{
    bool post = false;
    {
        QMutexLocker lock(&m_resultsLock);
        post = !m_results.empty() && !std::exchange(m_resultsPosted, true);
    }
    // One event carries every result ready by the time it is handled. The destructor waits
    // for the file thread, so this object outlives the call.
    if (post)
        QMetaObject::invokeMethod(this, &MediaCacheManager::handleResults, Qt::QueuedConnection);
}

void MediaCacheManager::handleResults()
{
    std::vector<std::function<void()>> results;
    {
        QMutexLocker lock(&m_resultsLock);
        results = takeHandedOver(m_results);
        m_resultsPosted = false;
    }
    for (std::function<void()> &result : results) {
        result();
        taskHandled();
    }
}

void MediaCacheManager::taskHandled()
{
    if (--m_pendingOperations == 0)
        Q_EMIT operationsFinished();
}

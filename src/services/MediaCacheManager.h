#pragma once

#include "services/WriteResponder.h"

#include <QFileInfoList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The disk cache of downloaded images: one file per image in
// <documents>/<application id>/mediaCache/, named by the lower-case hexadecimal MD5 of the
// image URL text without its session id, holding the bytes as they were downloaded.
//
// The size is kept as a running total, so loading images never lists the folder: it is
// listed (and trimmed, oldest first, to three quarters of the limit) when the cache is
// first used and, when the limit was reached since, each time the application goes to the
// background (cleanCache).
//
// File work runs on one worker thread, in the order it was issued (a delete never overtakes
// an earlier write of the same file); its results are handled on the thread that owns the
// cache, in order and in batches. Files are renamed into place once written, so a crash of
// the program never leaves part of a file under an entry's name.
class MediaCacheManager : public QObject
{
    Q_OBJECT
public:
    using Node = WriteResponder::Node;
    using WriteListener = WriteResponder::Listener;

    static constexpr qint64 CACHE_SIZE_BYTES = 104857600;
    static constexpr double CACHE_CLEANUP_PERCENT = 0.25;
    static inline const QString CACHE_DIR = QStringLiteral("mediaCache/");

    // The single instance, made on first use; that first use lists and trims the folder.
    static MediaCacheManager &instance();
    static bool hasInstance();
    // Drops the instance once its file work has ended (tests); the next use makes a new one.
    static void resetInstance();
    // Where the cache learns the application id (the application object installs it);
    // without one, the application name is used.
    static void setApplicationIdSource(std::function<QString()> source);
    // Replaces the platform's documents folder (tests, benchmarks); empty restores it.
    static void setDocumentsFolder(const QString &folder);

    // The file name of an entry: 32 lower-case hexadecimal digits of the MD5 of the key's UTF-8.
    static QString entryFileName(const QString &key);

    ~MediaCacheManager() override;

    // The entry file's URL ("file://...") when the file exists, else the key itself. Once the
    // folder has been listed, this is the cache's own record of it, which follows its writes
    // and deletions: a file removed behind its back is found missing only when it is read.
    QString getEntryByURL(const QString &key) const;
    // Starts writing the bytes as the entry of the key and returns the file's URL at once.
    // One of the listeners is called with (file URL, node) when the write has ended.
    QString addCacheEntry(const QString &key, const QByteArray &bytes, WriteListener onSuccess = {},
                          WriteListener onFault = {}, Node node = {});
    // The same two for a key whose file name (entryFileName) the caller already has, as the
    // content cache does between a picture's look-up and its store: one digest per picture.
    QString getEntryByURL(const QString &key, const QString &name) const;
    QString addNamedCacheEntry(const QString &name, const QByteArray &bytes, WriteListener onSuccess = {},
                               WriteListener onFault = {}, Node node = {});
    // Deletes the entry file of the key, after any write of it already issued.
    void removeCacheEntry(const QString &key);
    // The application went to the background: recount and trim when the limit was reached,
    // and allow writes again.
    void cleanCache();

    bool newEntriesEnabled() const { return m_newEntriesEnabled; }
    void setNewEntriesEnabled(bool enabled) { m_newEntriesEnabled = enabled; }
    qint64 cacheSize() const { return m_cacheSize; }
    bool cacheDirty() const { return m_cacheDirty; }
    bool cleaningCache() const { return m_cleaningCache; }
    QString cacheDir() const { return m_cacheDir; }
    // The files of the folder, listed at once.
    QFileInfoList getCurrentCachedEntries() const;
    // File operations issued whose results have not been handled yet.
    int pendingOperations() const { return m_pendingOperations; }
    // The bytes of the writes among them.
    qint64 pendingWriteBytes() const { return m_pendingWriteBytes; }

Q_SIGNALS:
    // A listing arrived and its trim, if one was due, has issued its deletions.
    void recountFinished();
    // The last pending file operation has been handled.
    void operationsFinished();

private:
    struct ListedFile
    {
        QString path;
        qint64 size = 0;
        qint64 createdMs = 0;
    };
    using Listing = QList<ListedFile>;

    MediaCacheManager();

    static qint64 trimTarget();
    void recount();
    void onListing(const Listing &files);
    void trim(Listing files);
    void removeEntryFile(const QString &name);
    void updateDirty();

    // Runs work on the file thread and then done(result) on this object's thread.
    template<class Work, class Done> void runFileTask(Work work, Done done);
    void drainTasks();
    static constexpr int RESULT_BATCH_MS = 20;

    void addResult(std::function<void()> result);
    void postResults();
    void handleResults();
    void taskHandled();

    QString m_cacheDir;
    QString m_cacheDirURL; // m_cacheDir as a "file://" URL, ending in "/"
    qint64 m_cacheSize = 0;
    bool m_cacheDirty = false;
    bool m_cleaningCache = false;
    bool m_newEntriesEnabled = true;
    int m_pendingOperations = 0;
    qint64 m_pendingWriteBytes = 0;
    // The entry files, from the last listing and the file work handled since.
    QSet<QString> m_names;
    bool m_namesKnown = false;
    QMutex m_tasksLock;
    std::deque<std::function<void()>> m_tasks;
    bool m_draining = false; // a runner is on the file thread
    QMutex m_resultsLock;
    std::vector<std::function<void()>> m_results;
    bool m_resultsPosted = false;
    QThreadPool m_fileThread;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ImageLoader;
class OvURLLoader;

// One image load of the cache's queue, from its queueing to the end of its decoding.
struct QueueEntryNode
{
    std::shared_ptr<ImageLoader> value;
    // What the loader is started on; pointed at the disk file once the bytes are stored.
    QString urlRequest;
    QString queueGroup; // null: no group

    // The source's own URL, to fall back to when a stored file turns out to be unreadable.
    QString networkURL;
    // The session-free key of the disk entry the load reads or writes.
    QString diskKey;
    QString diskName; // the entry file's name for diskKey, once taken
    // urlRequest is a file the disk cache had when the load was asked for.
    bool fromDiskCache = false;
    // The stored file was unreadable and the picture is being fetched again.
    bool refetched = false;
    // Dropped from the queue while running (removeAllQueueEntries), or given up.
    bool dropped = false;
    // Waiting in the cache's request queue: a look-up there would walk the whole queue.
    bool queued = false;
    // The displays that hold the load's handle while it is under way.
    int holders = 0;
    // The cache's loader that downloads the bytes, while it does.
    OvURLLoader *preloader = nullptr;
    // Downloaded bytes, stored on disk once they have decoded.
    QByteArray pendingBytes;
};

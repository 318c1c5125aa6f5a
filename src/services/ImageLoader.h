#pragma once

#include "common/MarvossError.h"
#include "services/ImageDecoder.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <any>
#include <functional>
#include <memory>

class IByteFetcher;
class ImageLoadHandle;

// Loads and decodes one picture into its handle: from a "file://" URL, from bytes at hand,
// or from a network URL through a byte fetcher (whose reply must be complete, see
// OvURLLoader::problemsOf). Decoding runs on worker threads; the handle's events come
// afterwards on this object's thread. A loader may be started again; a start, close() or the
// loader's end drops whatever the previous start would still have delivered, and stops its
// download.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    // Whether content loaded from a URL may be shared with the application; with no
    // policy, all content may.
    using SharingPolicy = std::function<bool(const QString &url)>;
    // Sees a failure before the handle does; returning true means it started another
    // load of this loader, and the handle goes on loading.
    using FailureFilter = std::function<bool(const MarvossErrors &errors)>;

    explicit ImageLoader(std::shared_ptr<IByteFetcher> fetcher, QObject *parent = nullptr);
    ~ImageLoader() override;

    const std::shared_ptr<ImageLoadHandle> &handle() const { return m_handle; }

    void load(const QString &url, bool checkPolicy = false);
    // Takes the picture of bytes already downloaded from url, decoded on their way by the
    // fetch's ImageDecoder::decoding preparation (`prepared`, which a fetcher always runs).
    void loadFetched(const QByteArray &bytes, const std::any &prepared, const QString &url, bool checkPolicy = false);
    // Stops delivering the current load, and its download; the handle keeps what it had.
    void close();
    // The download of the current load, when another object fetches its bytes (the cache's
    // queue); the handle tells it to its displays.
    void reportProgress(qint64 loaded, qint64 total);

    void setFailureFilter(FailureFilter filter) { m_failureFilter = std::move(filter); }
    // The largest size the loads of this loader decode at (see ImageDecoder); empty: natural.
    void setDecodeSize(const QSize &size) { m_decodeSize = size; }
    QSize decodeSize() const { return m_decodeSize; }

    static void setSharingPolicy(SharingPolicy policy);
    static bool isFileURL(const QString &url);

private:
    void start(const QString &url);
    void decode(ImageDecoder::Job job, const QString &url, bool checkPolicy, quint64 generation);
    void takeFetched(const std::any &prepared, const QString &url, bool checkPolicy);
    void finish(const ImageDecoder::Result &result, const QString &url, bool checkPolicy);
    void failLater(const MarvossErrors &errors, quint64 generation);
    void fail(const MarvossErrors &errors);
    void cancelFetch();

    std::shared_ptr<IByteFetcher> m_fetcher;
    quint64 m_fetch = 0; // the download under way, for the fetcher
    std::shared_ptr<ImageLoadHandle> m_handle;
    FailureFilter m_failureFilter;
    QSize m_decodeSize;
    quint64 m_generation = 0;
};

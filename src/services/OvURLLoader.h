#pragma once

#include "common/MarvossError.h"
#include "services/ByteFetchReply.h"
#include "services/IByteFetcher.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <any>
#include <memory>
#include <utility>

// Downloads the raw bytes of a URL for the image cache. It remembers the URL it was started
// on and carries an opaque companion object of its user (the queue node it loads for).
//
// A download counts as complete only when it got status 200 and at least the bytes its
// Content-Length announced; anything else is reported as ioError, so that a broken reply is
// never taken for the picture.
class OvURLLoader : public QObject
{
    Q_OBJECT
public:
    using Node = std::shared_ptr<void>;

    explicit OvURLLoader(std::shared_ptr<IByteFetcher> fetcher, QObject *parent = nullptr);
    // Starts on the request at once.
    OvURLLoader(std::shared_ptr<IByteFetcher> fetcher, const QString &request, QObject *parent = nullptr);
    // A download under way stops.
    ~OvURLLoader() override;

    // Starts on the URL; a download under way stops first. The preparation (a decode) is the
    // fetcher's to run on the reply; what it made is takePrepared()'s once completed.
    void load(const QString &url, IByteFetcher::Preparation prepare = {});
    // Stops the download under way: neither event follows.
    void close();

    const QString &url() const { return m_url; }
    const QByteArray &data() const { return m_data; }
    // Hands the downloaded bytes over and keeps none (a loader that is used again).
    QByteArray takeData() { return std::exchange(m_data, {}); }
    // What the preparation made of the bytes; empty when there was none. Handed over as the bytes.
    std::any takePrepared() { return std::exchange(m_prepared, {}); }
    const Node &node() const { return m_node; }
    void setNode(Node node) { m_node = std::move(node); }

    // Why a reply cannot be taken as the bytes of its URL; empty when it can
    // (ByteFetchReply::isWhole).
    static MarvossErrors problemsOf(const ByteFetchReply &reply);

Q_SIGNALS:
    void completed();
    void ioError(const MarvossErrors &errors);
    // Bytes in so far of the download under way, and its announced length (-1: none).
    void progress(qint64 loaded, qint64 total);

private:
    void onReply(quint64 generation, ByteFetchReply reply);

    std::shared_ptr<IByteFetcher> m_fetcher;
    QString m_url;
    QByteArray m_data;
    std::any m_prepared;
    Node m_node;
    quint64 m_generation = 0;
    quint64 m_fetch = 0; // the download under way, for the fetcher
};

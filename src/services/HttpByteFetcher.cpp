#include "services/HttpByteFetcher.h"

#include "platform/HttpService.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcHttpByteFetcher, "clients.mobile.common.util.HttpByteFetcher", QtCriticalMsg)

namespace {

ByteFetchReply replyOf(const HttpResponse &response)
{
    ByteFetchReply reply;
    reply.status = response.status;
    reply.contentLength = response.contentLength;
    reply.body = response.body;
    // A status error is the device's answer; anything else never completed.
    if (!response.ok() && response.error != HttpError::HttpStatus) {
        reply.transportFailed = true;
        reply.transportError = response.errorText();
        qCDebug(lcHttpByteFetcher) << "download failed:" << reply.transportError;
    }
    return reply;
}

HttpByteFetcher *&sharedFetcher()
{
    static HttpByteFetcher *fetcher = nullptr;
    return fetcher;
}

} // namespace

// The home side (the waiting callbacks, `home`) is used on the fetcher's thread only, the
// service on the network thread only; the two lists cross under the lock.
struct HttpByteFetcher::Network
{
    struct Request
    {
        quint64 id;
        QByteArray url;
        bool reportsProgress = false;
    };
    struct Reply
    {
        quint64 id;
        ByteFetchReply reply;
    };
    struct Count
    {
        qint64 received = 0;
        qint64 total = -1;
    };

    QThread thread;
    QObject *worker = nullptr;      // lives on the thread
    HttpService *service = nullptr; // a child of worker, made on the thread when first needed
    QObject home;                   // on the fetcher's thread, where replies are handled

    quint64 lastId = 0;
    QHash<quint64, Done> waiting;
    QHash<quint64, Progress> watching;
    // On the network thread: the transfers under way.
    QHash<quint64, HttpCall::Ptr> calls;

    QMutex lock;
    QList<Request> requests;
    QList<quint64> cancels;
    bool requestsPosted = false;
    QList<Reply> replies;
    // The latest count of each download that reports its progress: a few at a time, so a
    // list, which costs one small allocation a batch where a hash costs a table.
    QList<std::pair<quint64, Count>> counts;
    bool repliesPosted = false;
    bool stopped = false;

    Network()
    {
        thread.setObjectName(QStringLiteral("HttpByteFetcher"));
        worker = new QObject();
        worker->moveToThread(&thread);
        thread.start();
    }
    ~Network() { stop(); }

    void stop()
    {
        {
            QMutexLocker locked(&lock);
            if (std::exchange(stopped, true))
                return;
        }
        // The service goes on its own thread: calls in flight end there without a handler.
        QMetaObject::invokeMethod(
            worker,
            [this] {
                calls.clear();
                delete std::exchange(service, nullptr);
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        delete std::exchange(worker, nullptr);
    }

    quint64 ask(QByteArray url, Done done, Progress progress)
    {
        const quint64 id = ++lastId;
        waiting.insert(id, std::move(done));
        const bool reportsProgress = bool(progress);
        if (reportsProgress)
            watching.insert(id, std::move(progress));
        bool post = false;
        {
            QMutexLocker locked(&lock);
            if (stopped) {
                locked.unlock();
                ByteFetchReply refused;
                refused.transportFailed = true;
                refused.transportError = QStringLiteral("the application is closing");
                answer(id, std::move(refused));
                return id;
            }
            requests.append({id, std::move(url), reportsProgress});
            post = !std::exchange(requestsPosted, true);
        }
        if (post)
            QMetaObject::invokeMethod(worker, [this] { sendRequests(); }, Qt::QueuedConnection);
        return id;
    }

    void cancel(quint64 id)
    {
        // Answered already (or never asked): nothing is left to stop.
        if (!waiting.remove(id))
            return;
        watching.remove(id);
        bool post = false;
        {
            QMutexLocker locked(&lock);
            if (stopped)
                return;
            const auto unsent =
                std::find_if(requests.begin(), requests.end(), [id](const Request &r) { return r.id == id; });
            if (unsent != requests.end()) {
                requests.erase(unsent);
                return;
            }
            cancels.append(id);
            post = !std::exchange(requestsPosted, true);
        }
        if (post)
            QMetaObject::invokeMethod(
                worker, [this] { sendRequests(); }, Qt::QueuedConnection);
    }

    // On the network thread.
    void sendRequests()
    {
        QList<Request> batch;
        QList<quint64> stopping;
        {
            QMutexLocker locked(&lock);
            batch.swap(requests);
            stopping.swap(cancels);
            requestsPosted = false;
        }
        // The transfers given up go first, so that their connections are free for the next.
        for (const quint64 id : std::as_const(stopping)) {
            if (const HttpCall::Ptr call = calls.take(id))
                call->abort();
        }
        if (!service)
            service = new HttpService(worker);
        for (Request &r : batch) {
            // Sent as written: the cache keys files by this very text.
            HttpRequest request = HttpRequest::get(r.url);
            request.maxBodyBytes = MAX_BODY_BYTES;
            HttpHandlers handlers;
            if (!r.reportsProgress) {
                handlers.onFinished = [this, id = r.id](const HttpResponse &response) {
                    calls.remove(id);
                    answer(id, replyOf(response));
                };
                calls.insert(r.id, service->send(request, std::move(handlers)));
                continue;
            }
            // The body streams through here so that its count can be told as it grows.
            auto body = std::make_shared<QByteArray>();
            auto total = std::make_shared<qint64>(-1);
            handlers.onHeaders = [total](const HttpResponse &head) { *total = head.contentLength; };
            handlers.onData = [this, id = r.id, body, total](QByteArrayView chunk) {
                body->append(chunk);
                count(id, {body->size(), *total});
            };
            handlers.onFinished = [this, id = r.id, body](const HttpResponse &response) {
                calls.remove(id);
                ByteFetchReply reply = replyOf(response);
                reply.body = std::move(*body);
                answer(id, std::move(reply));
            };
            calls.insert(r.id, service->send(request, std::move(handlers)));
        }
    }

    // On either thread: one event carries every reply and count ready by the time it is
    // handled.
    void answer(quint64 id, ByteFetchReply reply)
    {
        bool post = false;
        {
            QMutexLocker locked(&lock);
            replies.append({id, std::move(reply)});
            counts.removeIf([id](const std::pair<quint64, Count> &c) { return c.first == id; });
            post = !std::exchange(repliesPosted, true);
        }
        if (post)
            QMetaObject::invokeMethod(
                &home, [this] { deliverReplies(); }, Qt::QueuedConnection);
    }

    // On the network thread.
    void count(quint64 id, Count latest)
    {
        bool post = false;
        {
            QMutexLocker locked(&lock);
            const auto known = std::find_if(counts.begin(), counts.end(),
                                            [id](const std::pair<quint64, Count> &c) { return c.first == id; });
            if (known != counts.end())
                known->second = latest;
            else
                counts.append({id, latest});
            post = !std::exchange(repliesPosted, true);
        }
        if (post)
            QMetaObject::invokeMethod(&home, [this] { deliverReplies(); }, Qt::QueuedConnection);
    }

    void deliverReplies()
    {
        QList<Reply> batch;
        QList<std::pair<quint64, Count>> latest;
        {
            QMutexLocker locked(&lock);
            batch.swap(replies);
            latest.swap(counts);
            repliesPosted = false;
        }
        for (const auto &[id, latestCount] : std::as_const(latest)) {
            if (const Progress progress = watching.value(id))
                progress(latestCount.received, latestCount.total);
        }
        for (const Reply &r : std::as_const(batch)) {
            watching.remove(r.id);
            if (const Done done = waiting.take(r.id))
                done(r.reply);
        }
    }
};

std::shared_ptr<IByteFetcher> HttpByteFetcher::shared()
{
    static const std::shared_ptr<HttpByteFetcher> fetcher = [] {
        auto made = std::make_shared<HttpByteFetcher>();
        sharedFetcher() = made.get();
        // The thread stops while the application's objects still exist.
        qAddPostRoutine([] {
            if (HttpByteFetcher *f = sharedFetcher())
                f->m_network->stop();
        });
        return made;
    }();
    return fetcher;
}

HttpByteFetcher::HttpByteFetcher()
    : m_network(std::make_unique<Network>())
{
}

HttpByteFetcher::~HttpByteFetcher()
{
    if (sharedFetcher() == this)
        sharedFetcher() = nullptr;
}

IByteFetcher::Ticket HttpByteFetcher::fetch(const QString &url, Done done, Progress progress)
{
    Q_ASSERT_X(QThread::currentThread() == m_network->home.thread(), "HttpByteFetcher", "used outside its thread");
    return m_network->ask(url.toUtf8(), std::move(done), std::move(progress));
}

void HttpByteFetcher::cancel(Ticket ticket)
{
    Q_ASSERT_X(QThread::currentThread() == m_network->home.thread(), "HttpByteFetcher", "used outside its thread");
    m_network->cancel(ticket);
}

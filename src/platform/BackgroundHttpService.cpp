#include "platform/BackgroundHttpService.h"

#include "platform/HttpService.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

BackgroundHttpService *&sharedService()
{
    static BackgroundHttpService *service = nullptr;
    return service;
}

} // namespace

// The home side (the waiting callbacks, `home`) is used on the home thread only, the service
// on the network thread only; the lists in between cross under the lock.
struct BackgroundHttpService::Network
{
    struct Request
    {
        Id id;
        HttpRequest request;
        bool reportsProgress = false;
    };
    struct Answer
    {
        Id id;
        HttpResponse response;
    };
    struct Count
    {
        qint64 received = 0;
        qint64 total = -1;
    };

    QThread thread;
    QObject *worker = nullptr;      // lives on the thread
    HttpService *service = nullptr; // a child of worker, made on the thread when first needed
    QObject home;                   // on the home thread, where answers are handled

    Id lastId = 0;
    QHash<Id, Finished> waiting;
    QHash<Id, Progress> watching;
    // On the network thread: the transfers under way.
    QHash<Id, HttpCall::Ptr> calls;

    QMutex lock;
    QList<Request> requests;
    QList<Id> cancels;
    bool requestsPosted = false;
    QList<Answer> answers;
    // The latest count of each request that reports its progress: a few at a time, so a
    // list, which costs one small allocation a batch where a hash costs a table.
    QList<std::pair<Id, Count>> counts;
    bool answersPosted = false;
    bool stopped = false;

    explicit Network(const QString &threadName)
    {
        thread.setObjectName(threadName);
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

    Id send(HttpRequest request, Finished finished, Progress progress)
    {
        const Id id = ++lastId;
        waiting.insert(id, std::move(finished));
        const bool reportsProgress = bool(progress);
        if (reportsProgress)
            watching.insert(id, std::move(progress));
        bool post = false;
        {
            QMutexLocker locked(&lock);
            if (stopped) {
                locked.unlock();
                HttpResponse refused;
                refused.error = HttpError::Other;
                answer(id, std::move(refused));
                return id;
            }
            requests.append({id, std::move(request), reportsProgress});
            post = !std::exchange(requestsPosted, true);
        }
        if (post)
            QMetaObject::invokeMethod(
                worker, [this] { sendRequests(); }, Qt::QueuedConnection);
        return id;
    }

    void cancel(Id id)
    {
        // Answered already (or never sent): nothing is left to stop.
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
    void makeService()
    {
        if (!service)
            service = new HttpService(worker);
    }

    // On the network thread.
    void sendRequests()
    {
        QList<Request> batch;
        QList<Id> stopping;
        {
            QMutexLocker locked(&lock);
            batch.swap(requests);
            stopping.swap(cancels);
            requestsPosted = false;
        }
        // The transfers given up go first, so that their connections are free for the next.
        for (const Id id : std::as_const(stopping)) {
            if (const HttpCall::Ptr call = calls.take(id))
                call->abort();
        }
        makeService();
        for (Request &r : batch) {
            HttpHandlers handlers;
            if (!r.reportsProgress) {
                handlers.onFinished = [this, id = r.id](const HttpResponse &response) {
                    calls.remove(id);
                    answer(id, response);
                };
                calls.insert(r.id, service->send(r.request, std::move(handlers)));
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
                HttpResponse whole = response;
                whole.body = std::move(*body);
                answer(id, std::move(whole));
            };
            calls.insert(r.id, service->send(r.request, std::move(handlers)));
        }
    }

    // On either thread.
    void answer(Id id, HttpResponse response)
    {
        bool post = false;
        {
            QMutexLocker locked(&lock);
            answers.append({id, std::move(response)});
            counts.removeIf([id](const std::pair<Id, Count> &c) { return c.first == id; });
            post = !std::exchange(answersPosted, true);
        }
        if (post)
            QMetaObject::invokeMethod(
                &home, [this] { deliverAnswers(); }, Qt::QueuedConnection);
    }

    // On the network thread.
    void count(Id id, Count latest)
    {
        bool post = false;
        {
            QMutexLocker locked(&lock);
            const auto known = std::find_if(counts.begin(), counts.end(),
                                            [id](const std::pair<Id, Count> &c) { return c.first == id; });
            if (known != counts.end())
                known->second = latest;
            else
                counts.append({id, latest});
            post = !std::exchange(answersPosted, true);
        }
        if (post)
            QMetaObject::invokeMethod(
                &home, [this] { deliverAnswers(); }, Qt::QueuedConnection);
    }

    void deliverAnswers()
    {
        QList<Answer> batch;
        QList<std::pair<Id, Count>> latest;
        {
            QMutexLocker locked(&lock);
            batch.swap(answers);
            latest.swap(counts);
            answersPosted = false;
        }
        for (const auto &[id, latestCount] : std::as_const(latest)) {
            if (const Progress progress = watching.value(id))
                progress(latestCount.received, latestCount.total);
        }
        for (const Answer &a : std::as_const(batch)) {
            watching.remove(a.id);
            if (const Finished finished = waiting.take(a.id))
                finished(a.response);
        }
    }
};

BackgroundHttpService &BackgroundHttpService::shared()
{
    static BackgroundHttpService *const service = [] {
        auto *made = new BackgroundHttpService(QStringLiteral("HttpNetwork"));
        sharedService() = made;
        // The thread stops while the application's objects still exist.
        qAddPostRoutine([] {
            if (BackgroundHttpService *s = sharedService())
                s->stop();
        });
        return made;
    }();
    return *service;
}

BackgroundHttpService::BackgroundHttpService(const QString &threadName)
    : m_network(std::make_unique<Network>(threadName))
{
}

BackgroundHttpService::~BackgroundHttpService()
{
    if (sharedService() == this)
        sharedService() = nullptr;
}

BackgroundHttpService::Id BackgroundHttpService::send(HttpRequest request, Finished finished, Progress progress)
{
    Q_ASSERT_X(QThread::currentThread() == m_network->home.thread(), "BackgroundHttpService", "used outside its home");
    return m_network->send(std::move(request), std::move(finished), std::move(progress));
}

void BackgroundHttpService::cancel(Id id)
{
    Q_ASSERT_X(QThread::currentThread() == m_network->home.thread(), "BackgroundHttpService", "used outside its home");
    m_network->cancel(id);
}

void BackgroundHttpService::prepare()
{
    Network *network = m_network.get();
    QMutexLocker locked(&network->lock);
    if (!network->stopped)
        QMetaObject::invokeMethod(
            network->worker, [network] { network->makeService(); }, Qt::QueuedConnection);
}

int BackgroundHttpService::pendingCount() const
{
    return int(m_network->waiting.size());
}

void BackgroundHttpService::stop()
{
    m_network->stop();
}

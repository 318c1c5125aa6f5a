#include "platform/BackgroundHttpService.h"

#include "platform/HandOver.h"
#include "platform/HttpService.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <utility>

#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// Long enough to cost an idle device nothing; a wake-up or a transfer's time-out ends it early.
constexpr int IDLE_WAIT_MS = 60000;
constexpr int FALLBACK_WAIT_MS = 5;
// Decoded pictures that come while others are still under way go home together, at most once
// per this time: each hand-over costs the home thread a wake-up, a third of its time per
// picture while a folder's thumbnails arrive. Short enough, and as many as ANSWERS_HELD at
// most, that the pictures decoded meanwhile never empty the line of downloads behind them.
constexpr std::chrono::microseconds ANSWER_SPACING{200};
constexpr qsizetype ANSWERS_HELD = 8;

} // namespace

// The home side (the waiting callbacks, `home`) is used on the home thread only, the service
// and the transfers on the network thread only; the lists in between cross under the lock.
//
// The network thread runs no Qt event loop: it waits in libcurl (curl_multi_poll) for its
// sockets and for the home thread's wake-up (an eventfd), so that a request handed to it costs
// one wake-up rather than a pass of an event loop, and a download ending starts the next at once.
struct BackgroundHttpService::Network
{
    struct Request
    {
        Id id;
        HttpRequest request;
        bool reportsProgress = false;
        bool download = false;
        Preparation prepare;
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
    struct Transfer
    {
        HttpCall::Ptr call;
        bool download = false;
    };

    std::thread thread;
    int wakeFd = -1;
    // Ends the network thread's wait when held answers are due (see ANSWER_SPACING).
    int alarmFd = -1;
    QObject home; // on the home thread, where answers are handled

    Id lastId = 0;
    struct Waiting
    {
        Finished finished;
        Progress progress;
    };
    QHash<Id, Waiting> waiting;
    // waiting's size, for the other threads: whether more answers are to come.
    std::atomic<qsizetype> unanswered{0};

    // On the network thread: the transfers under way, and the downloads waiting for a slot.
    HttpService *service = nullptr;
    QHash<Id, Transfer> transfers;
    std::deque<Request> downloadsWaiting;
    int downloadsRunning = 0;

    QMutex lock;
    QList<Request> requests;
    QList<Id> cancels;
    bool requestsPosted = false;
    // Every download slot is taken (set by the network thread).
    bool slotsFull = false;
    int downloadLimit = 0;
    QList<Answer> answers;
    // The latest count of each request that reports its progress: a few at a time, so a
    // list, which costs one small allocation a batch where a hash costs a table.
    QList<std::pair<Id, Count>> counts;
    bool answersPosted = false;
    // Answers wait for the spacing to pass, or for the last under way; the network thread
    // posts them when the spacing has passed.
    bool answersHeld = false;
    std::chrono::microseconds answerSpacing = ANSWER_SPACING;
    std::chrono::steady_clock::time_point lastPosted; // the clock's epoch: never (it is the boot)
    bool stopped = false;
    // Preparations under way on their threads; the service waits for them when it goes.
    int preparing = 0;
    QWaitCondition preparationsDone;

    explicit Network(const QString &threadName)
        : wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          alarmFd(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK))
    {
        thread = std::thread([this, name = threadName.toUtf8()] {
            pthread_setname_np(pthread_self(), name.left(15).constData());
            run();
        });
    }
    ~Network()
    {
        stop();
        {
            // A preparation hands its answer in through this object (stop() waited for them
            // only if it was the one that stopped the thread).
            QMutexLocker locked(&lock);
            while (preparing > 0)
                preparationsDone.wait(&lock);
        }
        for (const int fd : {wakeFd, alarmFd}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    // What ended the network thread's wait is read, so that the next wait waits.
    static void drain(int fd)
    {
        quint64 count;
        [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
    }

    void wake()
    {
        if (wakeFd < 0)
            return;
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    void stop()
    {
        {
            QMutexLocker locked(&lock);
            if (std::exchange(stopped, true))
                return;
        }
        wake();
        if (thread.joinable())
            thread.join();
        QList<Request> unsent;
        bool post = false;
        {
            QMutexLocker locked(&lock);
            unsent.swap(requests);
            // Held for a post the thread no longer makes.
            post = std::exchange(answersHeld, false);
            if (post)
                markPosted();
        }
        if (post)
            postHome();
        // Outside the lock: the last hold on a preparation's threads may go with them, and its
        // pool then waits for work that hands its answer in under the lock.
        unsent.clear();
        // The application's service is stopped, never deleted: its preparations are done before
        // the application goes on to end.
        QMutexLocker locked(&lock);
        while (preparing > 0)
            preparationsDone.wait(&lock);
    }

    // On the network thread, for its whole life.
    void run()
    {
        service = new HttpService(nullptr, HttpService::Driving::Poll);
        // Without an eventfd (the process out of descriptors) nothing wakes the wait: it then
        // looks for requests every few milliseconds instead.
        const int idleWaitMs = wakeFd >= 0 ? IDLE_WAIT_MS : FALLBACK_WAIT_MS;
        while (takeRequests()) {
            const HttpService::Readable readable = service->poll(idleWaitMs, wakeFd, alarmFd);
            if (readable.wake)
                drain(wakeFd);
            if (readable.alarm)
                drain(alarmFd);
            postPending(readable.alarm);
        }
        // Transfers still under way end here without a handler.
        transfers.clear();
        downloadsWaiting.clear();
        delete std::exchange(service, nullptr);
    }

    Id send(HttpRequest request, Finished finished, Progress progress, bool download, Preparation prepare)
    {
        const Id id = ++lastId;
        const bool reportsProgress = bool(progress);
        waiting.insert(id, {std::move(finished), std::move(progress)});
        unanswered.store(waiting.size(), std::memory_order_relaxed);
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
            requests.append({id, std::move(request), reportsProgress, download, std::move(prepare)});
            // A download finding every slot taken would only wait in line: the network thread
            // takes it when a transfer ends, and need not be woken for it.
            post = !(download && slotsFull) && !std::exchange(requestsPosted, true);
        }
        if (post)
            wake();
        return id;
    }

    void cancel(Id id)
    {
        // Answered already (or never sent): nothing is left to stop.
        if (!waiting.remove(id))
            return;
        unanswered.store(waiting.size(), std::memory_order_relaxed);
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
            wake();
    }

    // On the network thread: what the home thread handed over. False once stopped.
    bool takeRequests()
    {
        QList<Request> batch;
        QList<Id> stopping;
        int limit = 0;
        {
            QMutexLocker locked(&lock);
            if (stopped)
                return false;
            batch = takeHandedOver(requests);
            stopping = takeHandedOver(cancels);
            requestsPosted = false;
            limit = downloadLimit;
        }
        // The transfers given up go first, so that their connections are free for the next.
        for (const Id id : std::as_const(stopping)) {
            if (const Transfer transfer = transfers.take(id); transfer.call) {
                transfer.call->abort();
                if (transfer.download)
                    --downloadsRunning;
                continue;
            }
            const auto waitingDownload = std::find_if(downloadsWaiting.begin(), downloadsWaiting.end(),
                                                      [id](const Request &r) { return r.id == id; });
            if (waitingDownload != downloadsWaiting.end())
                downloadsWaiting.erase(waitingDownload);
        }
        for (Request &r : batch) {
            if (r.download)
                downloadsWaiting.push_back(std::move(r));
            else
                start(std::move(r));
        }
        startDownloads(limit);
        return true;
    }

    // On the network thread.
    void startDownloads(int limit)
    {
        while (!downloadsWaiting.empty() && (limit <= 0 || downloadsRunning < limit)) {
            Request next = std::move(downloadsWaiting.front());
            downloadsWaiting.pop_front();
            ++downloadsRunning;
            start(std::move(next));
        }
        bool post = false;
        {
            QMutexLocker locked(&lock);
            const bool wasFull = std::exchange(slotsFull, limit > 0 && downloadsRunning >= limit);
            // Downloads sent while every slot was taken wait unannounced: a slot freed here, out of
            // a transfer's end (a cancel, a higher limit), has the next pass take them at once.
            post = wasFull && !slotsFull && !requests.isEmpty() && !std::exchange(requestsPosted, true);
        }
        if (post)
            wake();
    }

    // On the network thread: a download's slot is free; the next waiting one starts now,
    // without a word to the home thread.
    void endTransfer(Id id)
    {
        const Transfer transfer = transfers.take(id);
        if (!transfer.download)
            return;
        --downloadsRunning;
        int limit = 0;
        {
            QMutexLocker locked(&lock);
            limit = downloadLimit;
        }
        startDownloads(limit);
    }

    // On the network thread.
    void start(Request r)
    {
        HttpHandlers handlers;
        const Id id = r.id;
        if (!r.reportsProgress) {
            handlers.onFinished = [this, id, prepare = std::move(r.prepare)](const HttpResponse &response) mutable {
                endTransfer(id);
                hand(id, response, std::move(prepare));
            };
        } else {
            // The body streams through here so that its count can be told as it grows.
            auto body = std::make_shared<QByteArray>();
            auto total = std::make_shared<qint64>(-1);
            handlers.onHeaders = [total](const HttpResponse &head) { *total = head.contentLength; };
            handlers.onData = [this, id, body, total](QByteArrayView chunk) {
                body->append(chunk);
                count(id, {body->size(), *total});
            };
            handlers.onFinished = [this, id, body,
                                   prepare = std::move(r.prepare)](const HttpResponse &response) mutable {
                endTransfer(id);
                HttpResponse whole = response;
                whole.body = std::move(*body);
                hand(id, std::move(whole), std::move(prepare));
            };
        }
        transfers.insert(id, {service->send(r.request, std::move(handlers)), r.download});
    }

    // On the network thread: the answer goes home, through its preparation when it has one.
    void hand(Id id, HttpResponse response, Preparation prepare)
    {
        if (!prepare.work || !prepare.threads) {
            answer(id, std::move(response));
            return;
        }
        {
            QMutexLocker locked(&lock);
            ++preparing;
            // The answer follows soon, with the whole body.
            counts.removeIf([id](const std::pair<Id, Count> &c) { return c.first == id; });
        }
        prepare.threads->start([this, id, work = std::move(prepare.work), response = std::move(response)]() mutable {
            work(response);
            answer(id, std::move(response), Hold::WithOthers);
            QMutexLocker locked(&lock);
            if (--preparing == 0)
                preparationsDone.wakeAll();
        });
    }

    // Whether an answer may wait for others under way (see ANSWER_SPACING): those of the
    // preparations, pictures decoded on their way, which come in bursts from their threads to a
    // home that keeps a line of downloads behind them. The others go at once.
    enum class Hold { No, WithOthers };

    // On any thread.
    void answer(Id id, HttpResponse response, Hold hold = Hold::No)
    {
        bool post = false;
        {
            QMutexLocker locked(&lock);
            answers.append({id, std::move(response)});
            counts.removeIf([id](const std::pair<Id, Count> &c) { return c.first == id; });
            if (answersPosted) {
                // Goes with the hand-over already on its way.
            } else if (hold == Hold::No || stopped || !moreToCome() || spaced() || answers.size() >= ANSWERS_HELD) {
                answersHeld = false;
                markPosted();
                post = true;
            } else if (!std::exchange(answersHeld, true)) {
                armAlarm();
            }
        }
        if (post)
            postHome();
    }

    // Under the lock, on any thread. Answers still to come, besides those handed over.
    bool moreToCome() const { return unanswered.load(std::memory_order_relaxed) > answers.size(); }
    // Under the lock: the last hand-over was long enough ago (or answers are never held: no
    // alarm to post them).
    bool spaced() const
    {
        return alarmFd < 0 || lastPosted == std::chrono::steady_clock::time_point()
               || std::chrono::steady_clock::now() - lastPosted >= answerSpacing;
    }
    // Under the lock: the next hand-over is on its way (postHome() outside the lock).
    void markPosted()
    {
        answersPosted = true;
        lastPosted = std::chrono::steady_clock::now();
    }
    void postHome()
    {
        QMetaObject::invokeMethod(
            &home, [this] { deliverAnswers(); }, Qt::QueuedConnection);
    }

    // Under the lock, so that the times set come in the order of the hand-overs: the network
    // thread's wait ends when held answers are due.
    void armAlarm()
    {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(lastPosted + answerSpacing
                                                                               - std::chrono::steady_clock::now());
        // A time of zero would stop the timer: one already due rings at once.
        const qint64 ns = std::max<qint64>(left.count(), 1);
        itimerspec when{};
        when.it_value = {time_t(ns / 1000000000), long(ns % 1000000000)};
        ::timerfd_settime(alarmFd, 0, &when, nullptr);
    }

    // On the network thread. The count goes home once the transfers' callbacks of this pass
    // are done (postCounts): a body that arrives whole, with its answer in the same pass, is
    // told by the answer alone.
    void count(Id id, Count latest)
    {
        QMutexLocker locked(&lock);
        const auto known =
            std::find_if(counts.begin(), counts.end(), [id](const std::pair<Id, Count> &c) { return c.first == id; });
        if (known != counts.end())
            known->second = latest;
        else
            counts.append({id, latest});
    }

    // On the network thread, after each pass: the counts of the pass, and held answers now due.
    void postPending(bool alarmRang)
    {
        bool post = false;
        {
            QMutexLocker locked(&lock);
            if (!answersPosted && (answersHeld ? spaced() || !moreToCome() : !counts.isEmpty())) {
                answersHeld = false;
                markPosted();
                post = true;
            } else if (answersHeld && alarmRang) {
                // Rang for answers held earlier, or before these were due (the spacing changed).
                armAlarm();
            }
        }
        if (post)
            postHome();
    }

    void deliverAnswers()
    {
        // A callback may delete the service (a fetcher of its own deleted from its reply).
        const QPointer<QObject> alive(&home);
        QList<Answer> batch;
        QList<std::pair<Id, Count>> latest;
        {
            QMutexLocker locked(&lock);
            batch = takeHandedOver(answers);
            latest = takeHandedOver(counts);
            answersPosted = false;
        }
        for (const auto &[id, latestCount] : std::as_const(latest)) {
            const auto found = waiting.constFind(id);
            if (found == waiting.cend() || !found->progress)
                continue;
            // A copy: the callback may cancel the request.
            const Progress progress = found->progress;
            progress(latestCount.received, latestCount.total);
            if (!alive)
                return;
        }
        for (const Answer &a : std::as_const(batch)) {
            const Finished finished = waiting.take(a.id).finished;
            unanswered.store(waiting.size(), std::memory_order_relaxed);
            if (finished) {
                finished(a.response);
                if (!alive)
                    return;
            }
        }
    }
};

BackgroundHttpService &BackgroundHttpService::shared()
{
    // Never deleted: its thread stops while the application's objects still exist, and a
    // request sent later is answered as failed.
    static BackgroundHttpService *const service = [] {
        auto *made = new BackgroundHttpService(QStringLiteral("HttpNetwork"));
        qAddPostRoutine([] { shared().stop(); });
        return made;
    }();
    return *service;
}

BackgroundHttpService::BackgroundHttpService(const QString &threadName)
    : m_network(std::make_unique<Network>(threadName))
{
}

BackgroundHttpService::~BackgroundHttpService() = default;

BackgroundHttpService::Id BackgroundHttpService::send(HttpRequest request, Finished finished, Progress progress,
                                                      Preparation prepare)
{
    Q_ASSERT_X(QThread::currentThread() == m_network->home.thread(), "BackgroundHttpService", "used outside its home");
    return m_network->send(std::move(request), std::move(finished), std::move(progress), false, std::move(prepare));
}

BackgroundHttpService::Id BackgroundHttpService::download(HttpRequest request, Finished finished, Progress progress,
                                                          Preparation prepare)
{
    Q_ASSERT_X(QThread::currentThread() == m_network->home.thread(), "BackgroundHttpService", "used outside its home");
    return m_network->send(std::move(request), std::move(finished), std::move(progress), true, std::move(prepare));
}

void BackgroundHttpService::setDownloadLimit(int count)
{
    {
        QMutexLocker locked(&m_network->lock);
        m_network->downloadLimit = qMax(0, count);
        if (m_network->stopped || std::exchange(m_network->requestsPosted, true))
            return;
    }
    // More room starts waiting downloads at once.
    m_network->wake();
}

void BackgroundHttpService::setAnswerSpacing(std::chrono::microseconds spacing)
{
    QMutexLocker locked(&m_network->lock);
    m_network->answerSpacing = spacing;
}

void BackgroundHttpService::cancel(Id id)
{
    Q_ASSERT_X(QThread::currentThread() == m_network->home.thread(), "BackgroundHttpService", "used outside its home");
    m_network->cancel(id);
}

int BackgroundHttpService::pendingCount() const
{
    return int(m_network->waiting.size());
}

void BackgroundHttpService::stop()
{
    m_network->stop();
}

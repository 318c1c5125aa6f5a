#pragma once

#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QThreadPool;

// An HTTP service on a network thread of its own, for a thread with an event loop (its home:
// the one that made it): the transfers, TLS set-ups included, cost that thread nothing but the
// hand-offs, and never wait for what it paints. Requests and answers cross in batches: one
// wake-up each way carries whatever is ready by the time it is handled, and prepared answers
// that come close together wait for each other (setAnswerSpacing()). The thread starts with
// the object and sets libcurl up first (HttpService::prepareLibrary).
class BackgroundHttpService
{
public:
    using Id = quint64;
    using Finished = std::function<void(const HttpResponse &response)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Work on a request's response before the home thread gets it (a decode of its body):
    // it runs once, on one of `threads`, once the transfer has ended, and the home thread gets
    // the response as the work left it. The thread the transfers run on never waits for it.
    struct Preparation
    {
        std::function<void(HttpResponse &response)> work;
        std::shared_ptr<QThreadPool> threads;
    };

    // The application's one, made on the UI thread when first asked for; its thread stops with
    // the application object.
    static BackgroundHttpService &shared();

    explicit BackgroundHttpService(const QString &threadName = QStringLiteral("BackgroundHttpService"));
    // Stops the thread; requests still running end without an answer.
    ~BackgroundHttpService();

    // Call on the home thread. finished runs there once, later, never inside this call, unless
    // the request is cancelled first. With progress, the body streams through the network
    // thread so that its count is told (at most once per hand-off, the latest count) while it
    // arrives; the response still carries the whole body. Never 0.
    // With a preparation, as download() says.
    Id send(HttpRequest request, Finished finished, Progress progress = {}, Preparation prepare = {});
    // As send(), for a download that waits in line on the network thread while the download
    // limit's transfers run: as one ends there, the next starts, without a hand-off. With a
    // preparation, its work is done before finished gets the response, which may wait for
    // others (setAnswerSpacing()); a cancel drops it once it is done. The service waits for
    // the work under way when it goes.
    Id download(HttpRequest request, Finished finished, Progress progress = {}, Preparation prepare = {});
    // How many downloads run at once; 0 (the default): no bound. send()'s requests never wait.
    void setDownloadLimit(int count);
    // An answer with a preparation (a picture decoded on its way) that comes while other
    // requests are under way waits for them, up to this long after the last hand-over (200 us
    // by default) or until eight wait, so that they cost the home thread one wake-up between
    // them. One that comes with nothing else under way, and every other answer, goes at once.
    void setAnswerSpacing(std::chrono::microseconds spacing);
    // Gives a request up: its finished never runs and its transfer is aborted (or it leaves
    // the line), before any later request goes out. Harmless once it has answered, and for 0.
    void cancel(Id id);
    // Sent and not answered yet, as the home thread sees it.
    int pendingCount() const;

    // Ends the thread now, once the preparations under way are done; later requests are
    // answered as failed (later, as ever).
    void stop();

private:
    struct Network;
    std::unique_ptr<Network> m_network;
};

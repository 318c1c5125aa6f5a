#pragma once

#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

#include <QString>

#include <functional>
#include <memory>

// An HTTP service on a network thread of its own, for a thread with an event loop (its home:
// the one that made it): the transfers, TLS set-ups included, cost that thread nothing but the
// hand-offs, and never wait for what it paints. Requests and answers cross in batches: one
// wake-up each way carries whatever is ready by the time it is handled. The thread starts with
// the object and sets libcurl up first (HttpService::prepareLibrary).
class BackgroundHttpService
{
public:
    using Id = quint64;
    using Finished = std::function<void(const HttpResponse &response)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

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
    Id send(HttpRequest request, Finished finished, Progress progress = {});
    // As send(), for a download that waits in line on the network thread while the download
    // limit's transfers run: as one ends there, the next starts, without a hand-off.
    Id download(HttpRequest request, Finished finished, Progress progress = {});
    // How many downloads run at once; 0 (the default): no bound. send()'s requests never wait.
    void setDownloadLimit(int count);
    // Gives a request up: its finished never runs and its transfer is aborted (or it leaves
    // the line), before any later request goes out. Harmless once it has answered, and for 0.
    void cancel(Id id);
    // Sent and not answered yet, as the home thread sees it.
    int pendingCount() const;

    // Ends the thread now; later requests are answered as failed (later, as ever).
    void stop();

private:
    struct Network;
    std::unique_ptr<Network> m_network;
};

#pragma once

#include "services/IByteFetcher.h"

#include <memory>

class BackgroundHttpService;

// Downloads raw bytes through an HTTP service on a network thread, so that the transfers cost
// the thread that asks nothing but the hand-offs; requests and replies cross in batches. Call
// fetch() on the thread that made the fetcher: the replies come there.
class HttpByteFetcher : public IByteFetcher
{
public:
    // A picture larger than this is refused rather than held in memory.
    static constexpr qint64 MAX_BODY_BYTES = 64 * 1024 * 1024;

    // A fetcher on the application's network thread (BackgroundHttpService::shared()), for
    // downloads of their own; the application's picture cache has one of its own there, whose
    // line they never wait behind.
    static std::shared_ptr<IByteFetcher> shared();

    // With a network thread of its own; downloads still running when it goes end without a
    // reply.
    HttpByteFetcher();
    explicit HttpByteFetcher(BackgroundHttpService &service);
    ~HttpByteFetcher() override;

    // Progress crosses from the network thread at most once per hand-off, the latest count. The
    // preparation is handed the reply by the network thread: the reply crosses to the calling
    // thread once, prepared.
    Ticket fetch(const QString &url, Done done, Progress progress = {}, Preparation prepare = {}) override;
    // A transfer under way is aborted on the network thread, before any later fetch goes out.
    void cancel(Ticket ticket) override;
    // From then on its downloads wait in the network thread's line, which starts the next as
    // one ends; the bound is the service's, for every fetcher that keeps the line.
    bool limitTransfers(int count) override;

private:
    std::unique_ptr<BackgroundHttpService> m_owned;
    BackgroundHttpService *m_service;
    bool m_keepsLine = false;
};

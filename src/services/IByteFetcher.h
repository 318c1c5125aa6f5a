#pragma once

#include "services/ByteFetchReply.h"

#include <QString>

#include <functional>
#include <memory>

class QThreadPool;

// Downloads the bytes behind a URL. done is called once, later, on the calling thread, unless
// the fetch is cancelled first; progress, when given, now and then before it while the body
// arrives, with the bytes in so far and the length the server announced (-1 while none is known).
class IByteFetcher
{
public:
    // The reply is the callee's to keep: moving its body or what was prepared of it copies nothing.
    using Done = std::function<void(ByteFetchReply reply)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Work on the reply before done gets it, off the calling thread (a decode of its body):
    // every fetcher runs it once, on one of `threads`, and done gets the reply as the work left
    // it, its result in reply.prepared. A fetch cancelled meanwhile drops it. A fetcher may hold
    // a prepared reply a fraction of a millisecond for others close behind it, to hand them over
    // together.
    struct Preparation
    {
        std::function<void(ByteFetchReply &reply)> work;
        std::shared_ptr<QThreadPool> threads;
    };
    // Names one fetch for cancel(); never 0.
    using Ticket = quint64;

    virtual ~IByteFetcher() = default;
    virtual Ticket fetch(const QString &url, Done done, Progress progress = {}, Preparation prepare = {}) = 0;
    // Gives the fetch up: its done is never called and its transfer stops. Harmless once it
    // has answered, and for 0.
    virtual void cancel(Ticket ticket) = 0;
    // Asks for at most `count` transfers at once, later fetches waiting in line where the
    // transfers run, started there as others end. True when the fetcher does so: its caller
    // may then hand it fetches ahead of free slots, and the device still sees `count`.
    virtual bool limitTransfers(int count) { return false; }
};

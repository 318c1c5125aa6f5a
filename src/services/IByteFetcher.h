#pragma once

#include "services/ByteFetchReply.h"

#include <QString>

#include <functional>

// Downloads the bytes behind a URL. done is called once, later, on the calling thread, unless
// the fetch is cancelled first; progress, when given, now and then before it while the body
// arrives, with the bytes in so far and the length the server announced (-1 while none is known).
class IByteFetcher
{
public:
    using Done = std::function<void(const ByteFetchReply &reply)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Names one fetch for cancel(); never 0.
    using Ticket = quint64;

    virtual ~IByteFetcher() = default;
    virtual Ticket fetch(const QString &url, Done done, Progress progress = {}) = 0;
    // Gives the fetch up: its done is never called and its transfer stops. Harmless once it
    // has answered, and for 0.
    virtual void cancel(Ticket ticket) = 0;
    // Asks for at most `count` transfers at once, later fetches waiting in line where the
    // transfers run, started there as others end. True when the fetcher does so: its caller
    // may then hand it fetches ahead of free slots, and the device still sees `count`.
    virtual bool limitTransfers(int count) { return false; }
};

#pragma once

#include "services/ByteFetchReply.h"

#include <QString>

#include <functional>

// Downloads the bytes behind a URL. done is called once, later, on the calling thread,
// unless the fetch is cancelled first.
class IByteFetcher
{
public:
    using Done = std::function<void(const ByteFetchReply &reply)>;
    // Names one fetch for cancel(); never 0.
    using Ticket = quint64;

    virtual ~IByteFetcher() = default;
    virtual Ticket fetch(const QString &url, Done done) = 0;
    // Gives the fetch up: its done is never called and its transfer stops. Harmless once it
    // has answered, and for 0.
    virtual void cancel(Ticket ticket) = 0;
};

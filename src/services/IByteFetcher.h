#pragma once

#include "services/ByteFetchReply.h"

#include <QString>

#include <functional>

// Downloads the bytes behind a URL. done is called once, later, on the calling thread;
// progress, when given, now and then before it while the body arrives, with the bytes in
// so far and the length the server announced (-1 while none is known).
class IByteFetcher
{
public:
    using Done = std::function<void(const ByteFetchReply &reply)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    virtual ~IByteFetcher() = default;
    virtual void fetch(const QString &url, Done done, Progress progress = {}) = 0;
};

#pragma once

#include "services/ByteFetchReply.h"

#include <QString>

#include <functional>

// Downloads the bytes behind a URL. done is called once, later, on the calling thread.
class IByteFetcher
{
public:
    using Done = std::function<void(const ByteFetchReply &reply)>;

    virtual ~IByteFetcher() = default;
    virtual void fetch(const QString &url, Done done) = 0;
};

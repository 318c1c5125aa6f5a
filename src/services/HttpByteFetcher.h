#pragma once

#include "services/IByteFetcher.h"

#include <memory>

// Downloads raw bytes through the HTTP service.
class HttpByteFetcher : public IByteFetcher
{
public:
    // A picture larger than this is refused rather than held in memory.
    static constexpr qint64 MAX_BODY_BYTES = 64 * 1024 * 1024;

    // The one fetcher the application's caches share.
    static std::shared_ptr<IByteFetcher> shared();

    void fetch(const QString &url, Done done) override;
};

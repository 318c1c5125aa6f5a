/*
 * Keeps a single content cache in a function-local static and builds it when first asked for.
 */
#include "ui/pictures/ApplicationContentCache.h"

#include "platform/BackgroundHttpService.h"
#include "services/HttpByteFetcher.h"
#include "services/OvContentCache.h"

#include <memory>

namespace {
std::unique_ptr<OvContentCache> &slot()
{
    static std::unique_ptr<OvContentCache> cache;
    return cache;
}
} // namespace

OvContentCache &ApplicationContentCache::get()
{
    // A reference handed out earlier dangles after reset(), so callers should call get() again
    // rather than keep it.
    std::unique_ptr<OvContentCache> &cache = slot();
    if (!cache)
        cache = std::make_unique<OvContentCache>(std::make_shared<HttpByteFetcher>(BackgroundHttpService::shared()),
                                                 OvContentCache::applicationSettings());
    return *cache;
}

bool ApplicationContentCache::exists()
{
    // Asks without creating the cache, unlike get().
    return slot() != nullptr;
}

void ApplicationContentCache::reset()
{
    slot().reset();
}

#pragma once

class OvContentCache;

// The application's one image content cache, where the kit's pictures load from unless they are
// given a loader of their own: made on first use (OvContentCache::applicationSettings, over the
// shared byte fetcher). It lives here, below the application window, so that the pictures and the
// lists reach it without including the window; the window lets it go when it closes.
class ApplicationContentCache
{
public:
    static OvContentCache &get();
    static bool exists();
    // Drops the cache and every load it holds; the next get() makes a new one.
    static void reset();

    ApplicationContentCache() = delete;
};

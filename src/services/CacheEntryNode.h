#pragma once

#include <QString>

#include <memory>

class ImageLoadHandle;

// One entry of the image cache's memory: the load handle of a picture under its cache key,
// or the "untrusted" marker for a key whose content may not be shared.
struct CacheEntryNode
{
    std::shared_ptr<ImageLoadHandle> value; // null for the marker
    bool untrusted = false;
    QString source; // the cache key
    // False while the entry's picture is still loading.
    bool complete = true;
};

#pragma once

#include <memory>

class IContentLoader;
class ImageLoadHandle;

// What a content loader hands back for a source: the handle of the image load that the
// display watches, whether that load is shared with other displays, and whether it had
// completed when it was handed out.
struct ContentRequest
{
    IContentLoader *contentLoader = nullptr;
    std::shared_ptr<ImageLoadHandle> handle;
    bool shared = false;
    bool complete = false;
};

#pragma once

#include "services/ContentRequest.h"
#include "services/ContentSource.h"
#include "services/ImageLoadHandle.h"

#include <QObject>
#include <QString>

#include <memory>

// Where image displays get their pictures. A display calls load() for its source and watches
// the handle of the request it receives; when the loader raises contentInvalidated for the
// handle it shows, it asks load() again. A display that lets go of a handle (a new source, or
// its end) says so with release().
class IContentLoader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IContentLoader() override = default;

    virtual ContentRequest load(const ContentSource &source, const QString &group = {}) = 0;
    // The display no longer shows the handle's picture. With giveUp, a load still under way
    // that no other display holds may be stopped; without it, it completes for the others and
    // the cache. A loader that stops nothing ignores it.
    virtual void release(const std::shared_ptr<ImageLoadHandle> &handle, bool giveUp)
    {
        Q_UNUSED(handle);
        Q_UNUSED(giveUp);
    }

Q_SIGNALS:
    // The content of the handle may not be shared between displays.
    void contentInvalidated(const std::shared_ptr<ImageLoadHandle> &handle);
};

#pragma once

#include "services/ContentRequest.h"
#include "services/ContentSource.h"
#include "services/ImageLoadHandle.h"

#include <QObject>
#include <QString>

#include <memory>

// Where image displays get their pictures. A display calls load() for its source and watches
// the handle of the request it receives; when the loader raises contentInvalidated for the
// handle it shows, it asks load() again.
class IContentLoader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IContentLoader() override = default;

    virtual ContentRequest load(const ContentSource &source, const QString &group = {}) = 0;

Q_SIGNALS:
    // The content of the handle may not be shared between displays.
    void contentInvalidated(const std::shared_ptr<ImageLoadHandle> &handle);
};

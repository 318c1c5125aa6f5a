#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// The kit's own pictures, read once from the resources and kept: SVG art is drawn at the size
// asked for (its own size when none is given), other files are read in the format their name
// says. A picture that cannot be read is a null pixmap.
class OvPictures
{
public:
    // path: a resource path (":/images/...") or one relative to ":/" ("images/...").
    static QPixmap get(const QString &path, const QSize &size = {});
    // Marks the bitmaps (PNG, JPEG) of these resource folders as coming and gives the work that
    // decodes them, to run on another thread; get() then waits for that work rather than
    // decoding them a second time. Run it once the application exists (its plugin paths).
    static std::function<void()> preloadWork(const QStringList &folders);

    // Shown in place of a picture that failed to load.
    static QPixmap brokenImage(const QSize &size = {});

    static inline const QString BROKEN_IMAGE = QStringLiteral(":/images/icons/brokenImage.svg");

    OvPictures() = delete;
};

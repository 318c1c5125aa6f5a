#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The kit's own pictures, read once from the resources and kept: SVG art is drawn at the size
// asked for (its own size when none is given), other files are read as they are. A picture
// that cannot be read is a null pixmap.
class OvPictures
{
public:
    // path: a resource path (":/images/...") or one relative to ":/" ("images/...").
    static QPixmap get(const QString &path, const QSize &size = {});
    // Shown in place of a picture that failed to load.
    static QPixmap brokenImage(const QSize &size = {});

    static inline const QString BROKEN_IMAGE = QStringLiteral(":/images/icons/brokenImage.svg");

    OvPictures() = delete;
};

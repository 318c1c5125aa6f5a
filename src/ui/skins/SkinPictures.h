#pragma once

#include <QPixmap>

// The kit's small pictures, drawn here rather than shipped: the slider thumb shared by the
// video scrub bar and the music position slider, the play and pause pictures, and the
// attention sign of the error panels.
class SkinPictures
{
public:
    static inline const QColor THUMB_FILL = QColor(0xF4F7FA);

    // A disc with a light rim, `size` pixels across.
    static QPixmap sliderThumb(int size, const QColor &fill = THUMB_FILL);
    static QPixmap play(int size, const QColor &colour = Qt::white);
    static QPixmap pause(int size, const QColor &colour = Qt::white);
    // A warning triangle with an exclamation mark.
    static QPixmap attention(int size);

    SkinPictures() = delete;
};

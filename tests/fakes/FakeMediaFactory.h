#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Small media files made on the spot for the fake device's demo library: pictures (JPEG),
// songs (PCM WAV), videos (Motion-JPEG AVI) and documents (PDF, plain text). Each is
// deterministic for its seed, so a test can compare what it downloaded.
class FakeMediaFactory
{
public:
    // A picture with a gradient and a few shapes in colours picked by the seed.
    static QByteArray jpeg(int seed, QSize size, int quality = 80);
    // A thumbnail in the seed's own colour, flat but for a darker edge, so that a test can
    // tell on screen which asset's thumbnail a place shows.
    static QByteArray swatch(int seed, QSize size);
    // A tone of `seconds` (8 kHz, 16-bit mono), its pitch picked by the seed.
    static QByteArray wav(int seed, double seconds);
    // `frames` Motion-JPEG frames at `fps`; with sound also the tone of wav() as PCM.
    static QByteArray avi(int seed, QSize size, int frames, int fps = 10, bool withSound = false);
    // The picture that frame `frame` of avi() encodes.
    static QImage videoFrame(int seed, QSize size, int frame);
    // A one-page PDF that shows the title.
    static QByteArray pdf(const QByteArray &title);
    static QByteArray text(const QByteArray &title, int lines = 20);

    static QColor colour(int seed);

    FakeMediaFactory() = delete;
};

#pragma once

#include <QByteArray>
#include <QString>

// MP3 songs made on the spot with GStreamer's encoder: a tone of the given length whose
// pitch the seed picks (22050 Hz mono, 64 kbit/s constant bit rate). The same seed and length
// give the same bytes.
class FakeSongEncoder
{
public:
    // Empty when the encoder is missing or fails; *error then says why.
    static QByteArray mp3(int seed, double seconds, QString *error = nullptr);

    static constexpr int SAMPLE_RATE = 22050;
    static constexpr int BITRATE_KBPS = 64;

    FakeSongEncoder() = delete;
};

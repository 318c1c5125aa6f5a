#pragma once

#include <QByteArray>
#include <QString>

// MP3 songs made on the spot with GStreamer's encoder: a tone of the given length whose
// pitch the seed picks (by default 22050 Hz mono, 64 kbit/s constant bit rate). The same seed,
// length and options give the same bytes.
class FakeSongEncoder
{
public:
    struct Options
    {
        int sampleRate = SAMPLE_RATE;
        int channels = 1;
        int bitrateKbps = BITRATE_KBPS; // constant bit rate
        // Variable bit rate at LAME's quality 4 instead, with a Xing header in front.
        bool vbr = false;
    };

    // Empty when the encoder is missing or fails; *error then says why.
    static QByteArray mp3(int seed, double seconds, QString *error = nullptr);
    static QByteArray mp3(int seed, double seconds, const Options &options, QString *error = nullptr);

    // An ID3v2.4 tag with the title and, with `coverBytes` > 0, a JPEG cover picture of at
    // least that many bytes; it goes before the first frame.
    static QByteArray id3v24Tag(const QString &title, int coverBytes = 0);
    // An ID3v1 tag (128 bytes); it goes after the last frame.
    static QByteArray id3v1Tag(const QString &title);

    static constexpr int SAMPLE_RATE = 22050;
    static constexpr int BITRATE_KBPS = 64;

    FakeSongEncoder() = delete;
};

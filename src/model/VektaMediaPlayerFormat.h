#pragma once

#include <QString>

// The media formats of the players. Only MP3 songs are given to the audio engine.
class VektaMediaPlayerFormat
{
public:
    static inline const QString MP3_MIME_TYPE = QStringLiteral("audio/mpeg");
    static inline const QString FLV_MIME_TYPE = QStringLiteral("video/x-flv");
    static inline const QString H264_VIDEO_CODEC = QStringLiteral("h264");

    VektaMediaPlayerFormat() = delete;
};

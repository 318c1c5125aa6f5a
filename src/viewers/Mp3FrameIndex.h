#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

// The MPEG audio frames of an MP3 file, found while the file arrives: its playing time so
// far, and where a playback from a given time has to start reading. Tags (ID3v2 in front,
// anything after the last frame) and the Xing/Info/VBRI frame that carries no sound are not
// counted; bytes that hold no frame are skipped.
class Mp3FrameIndex
{
public:
    struct Frame
    {
        qint64 offset;  // of its header in the file
        double startMs; // playing time before it
    };

    // Scans what has been added to `data` (the file from its first byte) since the last
    // call. With `complete`, the data is the whole file: a last frame needs no successor.
    void update(const QByteArray &data, bool complete);

    double lengthMs() const { return m_lengthMs; }
    qsizetype frameCount() const { return m_frames.size(); }
    // The frame that plays at `ms`; none when the frames found so far end before it.
    std::optional<Frame> frameAt(double ms) const;

private:
    struct Header
    {
        qint64 length = 0;   // bytes, header included
        double durationMs = 0;
        int sideInfoOffset = 0; // where a Xing/Info tag of this frame would start
    };
    static std::optional<Header> parseHeader(const uchar *p);
    static bool isInfoFrame(const QByteArray &data, qint64 offset, const Header &header);

    QList<Frame> m_frames;
    qint64 m_scan = 0;        // next byte to look at
    bool m_tagChecked = false;
    bool m_firstFrameSeen = false;
    bool m_synced = false;    // the last frame read was followed by a valid header
    double m_lengthMs = 0;
};

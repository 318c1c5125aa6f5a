/*
 * Walks the bytes of an MP3 file from header to header and records the offset and start time of
 * the frames that carry sound. update() resumes at m_scan when called with more data, so it has to
 * be given the same file from its first byte each time, and it stops at a frame that is still
 * incomplete. frameAt() can use a binary search because frames are added in file order with rising
 * start times.
 */
#include "viewers/Mp3FrameIndex.h"

#include <algorithm>

namespace {

// kbit/s by [MPEG-1?][layer 1..3][index]
constexpr int BITRATES[2][3][16] = {
    {// MPEG-2 and 2.5
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {// MPEG-1
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};
// These are the MPEG-1 rates; parseHeader() halves them for MPEG-2 and quarters them for 2.5, so
// 44100 becomes 22050 or 11025.
constexpr int RATES[3] = {44100, 48000, 32000};

constexpr qint64 HEADER_SIZE = 4;
constexpr qint64 ID3_HEADER_SIZE = 10;

} // namespace

// Needs four readable bytes at p. The bytes FF FB 90 00 mean MPEG-1 layer 3 at 128 kbit/s and
// 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, 1152 samples last about 26.12 ms, and the tag
// offset is 4 + 32 = 36.
std::optional<Mp3FrameIndex::Header> Mp3FrameIndex::parseHeader(const uchar *p)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (p[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
        return std::nullopt; // reserved, or free format (its length cannot be known)
    const bool mpeg1 = version == 3;
    const int layer = 4 - layerBits;
    const int bitrate = BITRATES[mpeg1 ? 1 : 0][layer - 1][bitrateIndex] * 1000;
    const int rate = RATES[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = (p[2] >> 1) & 1;
    const bool mono = (p[3] >> 6) == 3;
    const bool crc = (p[1] & 1) == 0;

    Header h;
    int samples = 0;
    if (layer == 1) {
        // Layer 1 is measured in slots of four bytes, so padding adds a slot, not a byte, and the
        // division is cut before the multiplication.
        h.length = (12 * qint64(bitrate) / rate + padding) * 4;
        samples = 384;
    } else {
        // Layer 3 frames of MPEG-2 and 2.5 hold half the samples, hence half the length factor
        // too.
        const bool half = layer == 3 && !mpeg1;
        h.length = (half ? 72 : 144) * qint64(bitrate) / rate + padding;
        samples = half ? 576 : 1152;
    }
    h.durationMs = samples * 1000.0 / rate;
    h.sideInfoOffset = int(HEADER_SIZE) + (crc ? 2 : 0) + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    return h.length > HEADER_SIZE ? std::optional<Header>(h) : std::nullopt;
}

bool Mp3FrameIndex::isInfoFrame(const QByteArray &data, qint64 offset, const Header &header)
{
    // The view ends at the frame or at the data, whichever is shorter, so a tag is never looked
    // for in the next frame.
    const QByteArrayView frame(data.constData() + offset, qMin<qint64>(header.length, data.size() - offset));
    const auto tagAt = [&frame](qint64 at) {
        return at + 4 <= frame.size() ? frame.sliced(at, 4) : QByteArrayView();
    };
    const QByteArrayView tag = tagAt(header.sideInfoOffset);
    return tag == "Xing" || tag == "Info" || tagAt(HEADER_SIZE + 32) == "VBRI";
}

void Mp3FrameIndex::update(const QByteArray &data, bool complete)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (!m_tagChecked) {
        // Too few bytes to tell whether a tag leads the file; the decision waits for more unless
        // the file ends here.
        if (size < ID3_HEADER_SIZE && !complete)
            return;
        m_tagChecked = true;
        if (size >= ID3_HEADER_SIZE && data.startsWith("ID3")) {
            const uchar *s = bytes + 6; // a "synchsafe" size: 7 bits per byte
            // Size bytes 00 00 02 01 give 2 * 128 + 1 = 257, so scanning starts at 267, or at 277
            // with a footer. That may lie beyond what has arrived; the loop then waits.
            const qint64 tagSize = (qint64(s[0] & 0x7F) << 21) | ((s[1] & 0x7F) << 14) | ((s[2] & 0x7F) << 7) | (s[3] & 0x7F);
            const bool footer = bytes[5] & 0x10;
            m_scan = ID3_HEADER_SIZE + tagSize + (footer ? ID3_HEADER_SIZE : 0);
        }
    }
    while (m_scan + HEADER_SIZE <= size) {
        const std::optional<Header> h = parseHeader(bytes + m_scan);
        if (!h) {
            ++m_scan; // look for the next frame
            m_synced = false;
            continue;
        }
        const qint64 end = m_scan + h->length;
        // m_scan stays on this header, so the next call reads the frame again from its start.
        if (end > size)
            break; // the rest of this frame has not arrived
        if (!m_synced) {
            // A lone sync pattern is no proof of a frame: the next header must follow, unless
            // this frame ends the file.
            if (end + HEADER_SIZE > size && !(complete && end == size))
                break;
            if (end + HEADER_SIZE <= size && !parseHeader(bytes + end)) {
                ++m_scan;
                continue;
            }
            // From here on a frame's own header is enough, until bytes that hold no header clear
            // the flag.
            m_synced = true;
        }
        if (!m_firstFrameSeen) {
            m_firstFrameSeen = true;
            if (isInfoFrame(data, m_scan, *h)) {
                // Skipped without adding time, so the first frame with sound starts at 0 ms.
                m_scan = end;
                continue;
            }
        }
        m_frames.append({m_scan, m_lengthMs});
        m_lengthMs += h->durationMs;
        m_scan = end;
    }
}

std::optional<Mp3FrameIndex::Frame> Mp3FrameIndex::frameAt(double ms) const
{
    if (m_frames.isEmpty() || ms >= m_lengthMs)
        return std::nullopt;
    if (ms <= 0)
        return m_frames.first();
    // The last frame that starts at or before `ms`.
    auto it = std::upper_bound(m_frames.begin(), m_frames.end(), ms,
                               [](double t, const Frame &f) { return t < f.startMs; });
    // Stepping back is valid: the first frame starts at 0 and `ms` is above 0 here, so the search
    // never stops at the first entry. With starts of 0, 26.12 and 52.24, 30 ms finds the third
    // frame and returns the second.
    return *(it - 1);
}

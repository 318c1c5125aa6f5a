/*
 * Builds small media files in memory: Qt paints and encodes the JPEGs, while the WAV, AVI and PDF
 * containers are written out field by field. Stills and video frames come from one painter,
 * picture(), and the colours from colour(), so the same arguments repeat the same picture. avi()
 * draws on the other parts: it encodes a run of pictures and takes its sound from wav() with the
 * header cut off. Nothing is kept between calls. Sizes and offsets inside the containers are
 * counted by hand, so a changed field also needs its length changed.
 */
#include "fakes/FakeMediaFactory.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cmath>

namespace {

// Goes through a byte array so that the order is the same on every host: 36 becomes 24 00 00 00 in
// hex.
void putLE32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putLE16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// Overwrites four bytes in place and never grows the array, so at + 4 must not pass its end.
void setLE32(QByteArray &out, qsizetype at, quint32 v)
{
    qToLittleEndian(v, out.data() + at);
}

// Only the circles depend on the frame: each moves 5 pixels right per frame and wraps at the
// width, while the gradient stays. Seeds should not be negative, since the remainders for hue and
// position would then turn negative too.
QImage picture(int seed, QSize size, int frame = 0)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, FakeMediaFactory::colour(seed));
    g.setColorAt(1, FakeMediaFactory::colour(seed + 7).darker(150));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(FakeMediaFactory::colour(seed * 3 + i).lighter(130));
        // The circles shrink with i: a height of 240 gives radii of 60, 48, 40 and 34.
        const int r = size.height() / (4 + i);
        // qMax keeps the remainder from dividing by zero when the size is empty.
        const int x = (seed * 37 + i * 61 + frame * 5) % qMax(1, size.width());
        const int y = (seed * 17 + i * 43) % qMax(1, size.height());
        p.drawEllipse(QPoint(x, y), r, r);
    }
    p.end();
    return image;
}

// The result of save() is not passed on, so a null image shows only as an empty array.
QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

} // namespace

// Neighbouring seeds lie 47 degrees of hue apart, and as 47 and 360 share no factor, a hue returns
// only after 360 seeds. Seed 5 gives hue 235 and saturation 160 + 65 = 225.
QColor FakeMediaFactory::colour(int seed)
{
    return QColor::fromHsv((seed * 47) % 360, 160 + (seed * 13) % 80, 200);
}

QByteArray FakeMediaFactory::jpeg(int seed, QSize size, int quality)
{
    return encodeJpeg(picture(seed, size), quality);
}

QByteArray FakeMediaFactory::swatch(int seed, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour(seed).darker(140));
    QPainter p(&image);
    // A sixteenth of the shorter side, at least one pixel: 160 x 120 gives 7.
    const int edge = qMax(1, qMin(size.width(), size.height()) / 16);
    p.fillRect(image.rect().adjusted(edge, edge, -edge, -edge), colour(seed));
    p.end();
    return encodeJpeg(image, 92);
}

// Writes a header of exactly 44 bytes and then the samples; avi() relies on that length to strip
// it. Half a second makes 4000 samples, so 8000 data bytes and a RIFF size of 8036.
QByteArray FakeMediaFactory::wav(int seed, double seconds)
{
    const quint32 rate = 8000;
    const quint32 samples = quint32(qMax(0.0, seconds) * rate);
    // Semitone steps up from 220 Hz: seed 3 gives about 261.6 Hz, and seed 12 is back at 220.
    const double pitch = 220.0 * std::pow(2.0, (seed % 12) / 12.0);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count.
    putLE32(out, 36 + samples * 2);
    out.append("WAVEfmt ");
    putLE32(out, 16);
    putLE16(out, 1); // PCM
    putLE16(out, 1); // mono
    putLE32(out, rate);
    putLE32(out, rate * 2);
    putLE16(out, 2);
    putLE16(out, 16);
    out.append("data");
    putLE32(out, samples * 2);
    for (quint32 i = 0; i < samples; ++i) {
        // Fades in and out over 400 samples (50 ms) to avoid clicks at the ends. As i stays below
        // samples, the unsigned subtraction cannot wrap.
        const double envelope = qMin(1.0, qMin(i, samples - i) / 400.0);
        putLE16(out, quint16(qint16(std::sin(2 * M_PI * pitch * i / rate) * 8000 * envelope)));
    }
    return out;
}

// Uses the same picture() call as avi(), but without the JPEG step, so a decoded frame matches it
// closely and not bit for bit.
QImage FakeMediaFactory::videoFrame(int seed, QSize size, int frame)
{
    return picture(seed, size, frame);
}

// The frames are encoded first because the headers need the largest one's size. Then follow the
// header list, the movi list with its chunks, the index, and last the total size at the front.
QByteArray FakeMediaFactory::avi(int seed, QSize size, int frames, int fps, bool withSound)
{
    QList<QByteArray> jpegs;
    quint32 largest = 0;
    for (int f = 0; f < frames; ++f) {
        jpegs.append(encodeJpeg(picture(seed, size, f), 70));
        largest = qMax<quint32>(largest, quint32(jpegs.last().size()));
    }

    QByteArray out;
    out.append("RIFF");
    putLE32(out, 0); // patched below
    out.append("AVI ");

    // hdrl: main header, the video stream and, with sound, a PCM stream (8 kHz, 16-bit mono)
    // whose chunks interleave with the frames
    const quint32 sampleRate = 8000;
    // At 10 fps each frame carries 800 samples, or 1600 bytes.
    const quint32 samplesPerFrame = sampleRate / quint32(qMax(1, fps));
    const QByteArray tone = withSound ? wav(seed, double(frames) / qMax(1, fps)).mid(44) : QByteArray();
    QByteArray strl;
    strl.append("strh");
    // Byte count of the header body that follows, from the stream type through the four 16-bit
    // rectangle values.
    putLE32(strl, 56);
    strl.append("vids");
    strl.append("MJPG");
    putLE32(strl, 0);                      // flags
    putLE16(strl, 0);                      // priority
    putLE16(strl, 0);                      // language
    putLE32(strl, 0);                      // initial frames
    // Rate divided by scale is the frame rate, so a scale of 1 lets the rate be fps itself.
    putLE32(strl, 1);                      // scale
    putLE32(strl, quint32(fps));           // rate
    putLE32(strl, 0);                      // start
    putLE32(strl, quint32(frames));        // length
    putLE32(strl, largest);                // suggested buffer
    putLE32(strl, 0xFFFFFFFF);             // quality
    putLE32(strl, 0);                      // sample size
    putLE16(strl, 0);
    putLE16(strl, 0);
    putLE16(strl, quint16(size.width()));
    putLE16(strl, quint16(size.height()));
    strl.append("strf");
    putLE32(strl, 40);
    // The first 40 is the chunk length, this one the bitmap header's own size field.
    putLE32(strl, 40);
    putLE32(strl, quint32(size.width()));
    putLE32(strl, quint32(size.height()));
    putLE16(strl, 1);
    putLE16(strl, 24);
    strl.append("MJPG");
    putLE32(strl, quint32(size.width() * size.height() * 3));
    putLE32(strl, 0);
    putLE32(strl, 0);
    putLE32(strl, 0);
    putLE32(strl, 0);

    QByteArray hdrl;
    hdrl.append("hdrl");
    hdrl.append("avih");
    putLE32(hdrl, 56);
    // 10 fps gives 100000.
    putLE32(hdrl, quint32(1000000 / qMax(1, fps))); // microseconds per frame
    putLE32(hdrl, largest * quint32(fps));
    putLE32(hdrl, 0);
    putLE32(hdrl, 0x10); // has index
    putLE32(hdrl, quint32(frames));
    putLE32(hdrl, 0);
    putLE32(hdrl, withSound ? 2 : 1); // streams
    putLE32(hdrl, largest);
    putLE32(hdrl, quint32(size.width()));
    putLE32(hdrl, quint32(size.height()));
    for (int i = 0; i < 4; ++i)
        putLE32(hdrl, 0);
    hdrl.append("LIST");
    // A LIST size includes its four-letter type, which strl does not hold yet, hence the 4. The
    // video stream has 112 bytes, so 116 is written.
    putLE32(hdrl, quint32(strl.size() + 4));
    hdrl.append("strl");
    hdrl.append(strl);
    if (withSound) {
        QByteArray auds;
        auds.append("strh");
        putLE32(auds, 56);
        auds.append("auds");
        putLE32(auds, 0);                      // handler
        putLE32(auds, 0);                      // flags
        putLE16(auds, 0);                      // priority
        putLE16(auds, 0);                      // language
        putLE32(auds, 0);                      // initial frames
        // 16000 / 2 makes 8000 blocks per second, one block being one 16-bit sample.
        putLE32(auds, 2);                      // scale: block align
        putLE32(auds, sampleRate * 2);         // rate: bytes per second
        putLE32(auds, 0);                      // start
        putLE32(auds, quint32(tone.size() / 2)); // length in blocks
        putLE32(auds, samplesPerFrame * 2);    // suggested buffer
        putLE32(auds, 0xFFFFFFFF);             // quality
        putLE32(auds, 2);                      // sample size
        for (int i = 0; i < 4; ++i)
            putLE16(auds, 0);
        auds.append("strf");
        putLE32(auds, 18);
        putLE16(auds, 1); // PCM
        putLE16(auds, 1); // mono
        putLE32(auds, sampleRate);
        putLE32(auds, sampleRate * 2);
        putLE16(auds, 2);
        putLE16(auds, 16);
        putLE16(auds, 0);
        hdrl.append("LIST");
        putLE32(hdrl, quint32(auds.size() + 4));
        hdrl.append("strl");
        hdrl.append(auds);
    }

    out.append("LIST");
    // No 4 is added here, because hdrl already begins with its type.
    putLE32(out, quint32(hdrl.size()));
    out.append(hdrl);

    // Starting with the type word makes movi.size() the offset the index needs, counted from that
    // word: the first frame is at 4.
    QByteArray movi("movi");
    QByteArray index;
    for (qsizetype f = 0; f < jpegs.size(); ++f) {
        const QByteArray &frame = jpegs[f];
        index.append("00dc");
        putLE32(index, 0x10); // key frame
        // Must be read before the chunk is appended, so that it points at the chunk's header.
        putLE32(index, quint32(movi.size()));
        putLE32(index, quint32(frame.size()));
        movi.append("00dc");
        putLE32(movi, quint32(frame.size()));
        movi.append(frame);
        // Chunks start on even offsets. The pad byte is not part of the stored size: a frame of
        // 1001 bytes keeps 1001 but takes up 1002. Sound chunks hold whole 16-bit samples and need
        // no pad.
        if (frame.size() % 2)
            movi.append('\0');
        if (withSound) {
            // mid() returns less, or nothing, once the tone runs out, so the last chunk may be
            // short.
            const QByteArray samples = tone.mid(f * samplesPerFrame * 2, samplesPerFrame * 2);
            index.append("01wb");
            putLE32(index, 0x10);
            putLE32(index, quint32(movi.size()));
            putLE32(index, quint32(samples.size()));
            movi.append("01wb");
            putLE32(movi, quint32(samples.size()));
            movi.append(samples);
        }
    }
    out.append("LIST");
    putLE32(out, quint32(movi.size()));
    out.append(movi);
    out.append("idx1");
    putLE32(out, quint32(index.size()));
    out.append(index);
    // Possible only now that the length is known; the first 8 bytes do not count.
    setLE32(out, 4, quint32(out.size() - 8));
    return out;
}

QByteArray FakeMediaFactory::pdf(const QByteArray &title)
{
    QByteArray safe;
    for (char c : title) {
        // Brackets and backslashes would end or alter the PDF string, so "a(b" is written as
        // "a\(b".
        if (c == '(' || c == ')' || c == '\\')
            safe.append('\\');
        // Keeps printable ASCII only; each byte of a UTF-8 accented letter is dropped.
        if (c >= 32 && c < 127)
            safe.append(c);
    }
    const QByteArray stream = "BT /F1 24 Tf 72 720 Td (" + safe + ") Tj ET";
    // An object's number is its position plus one, and references such as "4 0 R" depend on it, so
    // the order must stay.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is written; the first is 9, the length of the "%PDF-1.4" line.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, so the offset is padded to ten digits: 9 becomes
    // 0000000009.
    for (qsizetype o : std::as_const(offsets))
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// With lines at 0 or below, only the title and an empty line remain.
QByteArray FakeMediaFactory::text(const QByteArray &title, int lines)
{
    QByteArray out = title + "\n\n";
    for (int i = 1; i <= lines; ++i)
        out += "Line " + QByteArray::number(i) + " of the demo document.\n";
    return out;
}

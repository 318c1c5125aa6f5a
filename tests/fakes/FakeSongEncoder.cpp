/*
 * Builds a GStreamer pipeline from a text description, runs it to its end and returns the MP3
 * bytes it produced. A constant-bit-rate song is collected in memory from an appsink, while a
 * variable-bit-rate one goes through a temporary file. Both ways share one error text: once it is
 * set, later waiting is skipped, the pipeline is still torn down and the result is empty. The two
 * tag builders are separate from this and only assemble bytes for the caller to put around a song.
 */
#include "fakes/FakeSongEncoder.h"

#include "fakes/FakeMediaFactory.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cmath>

namespace {

// Songs are made of whole buffers of this length, so a duration is rounded to a multiple of 20 ms.
constexpr int BUFFER_MS = 20;

// A size as ID3v2.4 writes it: 7 bits in each of 4 bytes.
QByteArray synchsafe(qint64 size)
{
    // Filled from the last byte backwards, lowest 7 bits first: 300 is 2 * 128 + 44 and gives 00
    // 00 02 2C. Bits above the 28th are dropped.
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, size >>= 7)
        out[i] = char(size & 0x7F);
    return out;
}

// The size counts the body alone, without the ten header bytes; the two zero bytes are the frame's
// flags. `id` must have at least four characters.
QByteArray id3Frame(const char *id, const QByteArray &body)
{
    return QByteArray(id, 4) + synchsafe(body.size()) + QByteArray(2, '\0') + body;
}

// Does not wait: it returns an empty string when no error is queued. Messages queued ahead of the
// error are discarded.
QString takeError(GstElement *pipeline)
{
    GstBus *bus = gst_element_get_bus(pipeline);
    QString text;
    if (GstMessage *m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        GError *err = nullptr;
        gst_message_parse_error(m, &err, nullptr);
        text = QString::fromUtf8(err ? err->message : "unknown error");
        if (err)
            g_error_free(err);
        gst_message_unref(m);
    }
    gst_object_unref(bus);
    return text;
}

} // namespace

QByteArray FakeSongEncoder::mp3(int seed, double seconds, QString *error)
{
    return mp3(seed, seconds, Options(), error);
}

QByteArray FakeSongEncoder::id3v24Tag(const QString &title, int coverBytes)
{
    QByteArray frames = id3Frame("TIT2", '\x03' + title.toUtf8());
    if (coverBytes > 0) {
        // A noisy picture compresses badly: it grows to the size asked for.
        QByteArray picture;
        // The side grows by half each round (256, 384, 576), so the cover usually ends up larger
        // than `coverBytes`.
        for (int side = 256; picture.size() < coverBytes; side += side / 2)
            picture = FakeMediaFactory::jpeg(7, QSize(side, side), 100);
        // The explicit length keeps the embedded zeros, at which a plain C string would end:
        // encoding, MIME type and its terminator, picture type, empty description.
        frames += id3Frame("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + picture);
    }
    return QByteArray("ID3\x04\0\0", 6) + synchsafe(frames.size()) + frames;
}

QByteArray FakeSongEncoder::id3v1Tag(const QString &title)
{
    // Converted before it is cut, so that 30 counts bytes. Padding to 127 leaves the last byte for
    // the genre.
    QByteArray tag = "TAG" + title.toLatin1().left(30).leftJustified(30, '\0');
    return tag.leftJustified(127, '\0') + char(12); // genre
}

QByteArray FakeSongEncoder::mp3(int seed, double seconds, const Options &options, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        qWarning("FakeSongEncoder: %s", qPrintable(why));
        return QByteArray();
    };
    gst_init(nullptr, nullptr);
    const int samplesPerBuffer = options.sampleRate * BUFFER_MS / 1000;
    // Zero or negative seconds still give one buffer; 1.5 s gives 75.
    const int buffers = qMax(1, int(std::lround(qMax(0.0, seconds) * 1000 / BUFFER_MS)));
    // Semitone steps up from 220 Hz: seed 9 gives about 370 Hz, and seed 12 sounds like seed 0
    // again.
    const double pitch = 220.0 * std::pow(2.0, (seed % 12) / 12.0);
    // The Xing header is written over the first frame at the end: the output must seek.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("song.mp3"));
    const QString source =
        QString::fromLatin1("audiotestsrc wave=sine freq=%1 volume=0.4 num-buffers=%2 samplesperbuffer=%3")
            .arg(pitch, 0, 'f', 2)
            .arg(buffers)
            .arg(samplesPerBuffer);
    const QString raw = QString::fromLatin1("audio/x-raw,format=S16LE,rate=%1,channels=%2")
                            .arg(options.sampleRate)
                            .arg(options.channels);
    const QString encoder =
        options.vbr
            ? QString::fromLatin1("lamemp3enc target=quality quality=4 ! xingmux ! filesink location=\"%1\"").arg(file)
            : QString::fromLatin1("lamemp3enc target=bitrate bitrate=%1 cbr=true ! appsink name=out sync=false")
                  .arg(options.bitrateKbps);
    const QByteArray description = (source + u" ! " + raw + u" ! " + encoder).toLatin1();
    GError *parseError = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &parseError);
    // The parser can return a pipeline together with an error, so each is released on its own.
    if (!pipeline || parseError) {
        const QString why = QString::fromUtf8(parseError ? parseError->message : "no pipeline");
        if (parseError)
            g_error_free(parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        return fail(QStringLiteral("cannot build the encoder (%1); is gstreamer1.0-plugins-good installed?").arg(why));
    }
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "out"); // none when it writes a file
    QByteArray out;
    QString why;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        why = QStringLiteral("the encoder does not start");
    const QDeadlineTimer deadline(30000);
    if (!sink && why.isEmpty()) {
        GstBus *bus = gst_element_get_bus(pipeline);
        const auto kinds = GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
        // A null message means that the time ran out.
        GstMessage *m = gst_bus_timed_pop_filtered(bus, GstClockTime(deadline.remainingTime()) * GST_MSECOND, kinds);
        if (!m || GST_MESSAGE_TYPE(m) != GST_MESSAGE_EOS)
            why = m ? QStringLiteral("the encoder failed") : QStringLiteral("the encoder did not finish");
        if (m)
            gst_message_unref(m);
        gst_object_unref(bus);
        // Stopping the pipeline closes the file, so it is read only afterwards.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        QFile written(file);
        if (why.isEmpty() && written.open(QIODevice::ReadOnly))
            out = written.readAll();
    }
    while (sink && why.isEmpty()) {
        // A null sample means either a time-out or the end of the stream; the checks below tell
        // them apart.
        GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 100 * GST_MSECOND);
        if (sample) {
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                out.append(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
            continue;
        }
        if (gst_app_sink_is_eos(GST_APP_SINK(sink)))
            break;
        why = takeError(pipeline);
        if (why.isEmpty() && deadline.hasExpired())
            why = QStringLiteral("the encoder did not finish");
    }
    // An element must be back in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    if (sink)
        gst_object_unref(sink);
    gst_object_unref(pipeline);
    if (!why.isEmpty())
        return fail(why);
    if (out.isEmpty())
        return fail(QStringLiteral("the encoder wrote nothing"));
    return out;
}

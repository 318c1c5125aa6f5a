/*
 * Runs a GStreamer pipeline from a test tone through an MP3 encoder into an appsink and collects
 * the bytes. mp3() blocks its caller until the stream ends, an error arrives or the time is up.
 */
#include "fakes/FakeSongEncoder.h"

#include <QDeadlineTimer>
#include <QtGlobal>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cmath>

namespace {

constexpr int SAMPLES_PER_BUFFER = 441; // 20 ms

// Does not wait: an empty result means that no error is on the bus yet. Other messages found
// before an error are thrown away.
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
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        qWarning("FakeSongEncoder: %s", qPrintable(why));
        return QByteArray();
    };
    gst_init(nullptr, nullptr);
    // Length is rounded to whole buffers, with at least one: 0.5 s gives 25, and 0 or a negative
    // length gives 1.
    const int buffers = qMax(1, int(std::lround(qMax(0.0, seconds) * SAMPLE_RATE / SAMPLES_PER_BUFFER)));
    const double pitch = 220.0 * std::pow(2.0, (seed % 12) / 12.0);
    // With sync=false the sink does not wait for the clock, so encoding can run faster than
    // playback.
    const QByteArray description = QStringLiteral(
        "audiotestsrc wave=sine freq=%1 volume=0.4 num-buffers=%2 samplesperbuffer=%3 ! "
        "audio/x-raw,format=S16LE,rate=%4,channels=1 ! "
        "lamemp3enc target=bitrate bitrate=%5 cbr=true ! appsink name=out sync=false")
        .arg(pitch, 0, 'f', 2).arg(buffers).arg(SAMPLES_PER_BUFFER).arg(SAMPLE_RATE).arg(BITRATE_KBPS).toLatin1();
    GError *parseError = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &parseError);
    // GStreamer can return a pipeline and an error together, so both are checked and both
    // released.
    if (!pipeline || parseError) {
        const QString why = QString::fromUtf8(parseError ? parseError->message : "no pipeline");
        if (parseError)
            g_error_free(parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        return fail(QStringLiteral("cannot build the encoder (%1); is gstreamer1.0-plugins-good installed?").arg(why));
    }
    // Returns a reference of its own, which has to be released apart from the pipeline's.
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    QByteArray out;
    QString why;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        why = QStringLiteral("the encoder does not start");
    const QDeadlineTimer deadline(30000);
    while (why.isEmpty()) {
        // Null means either 100 ms without data or the end of the stream; the checks below tell
        // which.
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
        // Looked at only when no data came, so the 30 seconds do not cut off an encoder that is
        // still delivering.
        if (why.isEmpty() && deadline.hasExpired())
            why = QStringLiteral("the encoder did not finish");
    }
    // A pipeline must be brought to the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    // Bytes collected before an error are dropped, so a caller never gets half a song.
    if (!why.isEmpty())
        return fail(why);
    if (out.isEmpty())
        return fail(QStringLiteral("the encoder wrote nothing"));
    return out;
}

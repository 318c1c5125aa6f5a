// From playback() on a song to its position advancing, through the audio engine (one
// download fed to Qt Multimedia as it arrives), against a bare QMediaPlayer playing the same
// address from the same fake device; and the bytes the device sends per song. The device
// runs on a thread of its own; both sides are timed the same way, polling the playback
// position in a real event loop.
//
// Usage: bench_music_start [--short] [rounds]; prints the medians and the targets, and exits with 1
// when a target is missed.

#include "fakes/FakeDevice.h"
#include "fakes/FakeLibrary.h"
#include "model/AudioVO.h"
#include "model/MarvossSessionVO.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "shell/ModuleShell.h"
#include "support/BenchDevice.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"
#include "viewers/ISound.h"
#include "viewers/ISoundChannel.h"
#include "viewers/MP3AudioPlayer.h"
#include "viewers/QtSoundBackend.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Upper limit for the engine's median start time divided by the bare player's: with a bare median
// of 100 ms the engine may take up to 130 ms.
constexpr double START_TARGET = 1.3;
// Slack added to the song's size in the check of bytes sent per round, since the device's counter
// may include more than the file's content.
constexpr qint64 HEAD_BYTES = 512;
// Written out by hand, so it must stay equal to the address the library gives to Song.mp3 in the
// folder Music, both added in Device::start().
const QString SONG = FakeLibrary::FILES_ROOT + QStringLiteral("music/song-mp3");

// The fake device on its own thread, its library one song.
struct Device
{
    qint64 songSize = 0;
    DeviceThread thread;

    Device()
        : thread([this](FakeDevice &device) {
              FakeLibrary lib;
              FakeAsset root;
              root.name = QStringLiteral("Music");
              root.type = QStringLiteral("folder");
              root.mediaSourceId = QStringLiteral("MyLibrary");
              const QString music = lib.add({}, root).href;
              FakeAsset song;
              song.name = QStringLiteral("Song.mp3");
              song.type = QStringLiteral("audio");
              song.mimeType = QStringLiteral("audio/mpeg");
              song.seconds = 20;
              lib.add(music, song);
              device.setLibrary(std::move(lib));
              device.server().setLogging(true); // the song's downloads are counted
              songSize = device.library().content(SONG).size();
          })
    {
    }
    qint64 bytesSent()
    {
        qint64 sent = 0;
        thread.onThread([&] { sent = thread.device().server().bytesSent(); });
        return sent;
    }
    int srcRequests()
    {
        int n = 0;
        thread.onThread([&] { n = int(thread.device().server().requestsTo(QStringLiteral(".*/src")).size()); });
        return n;
    }
};

// The real backend, with the channels the engine starts kept in sight.
class WatchedSound final : public ISound
{
public:
    // Takes ownership of the real sound but only borrows `latest`, which belongs to the backend,
    // so the backend must outlive every sound it loaded.
    WatchedSound(std::unique_ptr<ISound> real, QPointer<ISoundChannel> *latest) : m_real(std::move(real)), m_latest(latest)
    {
        // Listeners connect to this wrapper, not to the real sound, so its signals have to be
        // passed on or the end of a song and its errors would go unheard.
        connect(m_real.get(), &ISound::complete, this, &ISound::complete);
        connect(m_real.get(), &ISound::ioError, this, &ISound::ioError);
    }
    qint64 bytesLoaded() const override { return m_real->bytesLoaded(); }
    qint64 bytesTotal() const override { return m_real->bytesTotal(); }
    qint64 lengthMs() const override { return m_real->lengthMs(); }
    bool isBuffering() const override { return m_real->isBuffering(); }
    void close() override { m_real->close(); }
    std::unique_ptr<ISoundChannel> play(qint64 startMs) override
    {
        // Ownership goes to the caller and only a QPointer stays behind, which turns null when the
        // channel is destroyed. A later play() replaces the channel being watched.
        std::unique_ptr<ISoundChannel> channel = m_real->play(startMs);
        *m_latest = channel.get();
        return channel;
    }

private:
    std::unique_ptr<ISound> m_real;
    QPointer<ISoundChannel> *m_latest;
};

class WatchedBackend final : public ISoundBackend
{
public:
    std::unique_ptr<ISound> load(const QString &url, qint64 bufferTimeMs) override
    {
        return std::make_unique<WatchedSound>(QtSoundBackend::instance()->load(url, bufferTimeMs), &latest);
    }
    QPointer<ISoundChannel> latest;
};

// Milliseconds until `position` reads above 0, polled every millisecond; -1 on time-out.
double timeToAdvance(const std::function<qint64()> &position, const QElapsedTimer &since)
{
    // The limit of 20 s counts from this call, whereas the result counts from `since`, which the
    // caller started before setting the source.
    QDeadlineTimer deadline(20000);
    QEventLoop loop;
    QTimer poll;
    double at = -1;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The position is tested before the deadline, so a start seen on the last poll still
        // counts.
        if (position() > 0) {
            at = double(since.nsecsElapsed()) / 1e6;
            loop.quit();
        } else if (deadline.hasExpired()) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
    return at;
}

} // namespace

int main(int argc, char **argv)
{
    // No sound card needed: GStreamer's automatic sink falls back to its null sink.
    if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
        qputenv("GST_PLUGIN_FEATURE_RANK", "pulsesink:NONE,alsasink:NONE,pipewiresink:NONE,osssink:NONE,oss4sink:NONE,jackaudiosink:NONE");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    BenchRun run(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = run.number(1, 9, 1);

    Device device;
    device.thread.signInClient();

    XmlElement::Ptr element = XmlElement::create(u"file");
    element->setAttribute(u"href", SONG);
    element->setAttribute(u"type", QStringLiteral("audio"));
    element->setAttribute(u"mimeType", QStringLiteral("audio/mpeg"));
    const std::shared_ptr<AudioVO> song = AudioVO::create(element);
    const QString url = ToolBox::buildURL(SONG + QStringLiteral("/src"));

    auto backend = std::make_shared<WatchedBackend>();
    QList<double> engine, bare;
    QList<qint64> bytesPerSong;
    bool oneDownloadEach = true;
    for (int round = 0; round < rounds + 1; ++round) {
        {
            const qint64 sentBefore = device.bytesSent();
            const int requestsBefore = device.srcRequests();
            MP3AudioPlayer player(backend);
            QElapsedTimer since;
            since.start();
            player.setMediaSource(song);
            player.playback();
            const double ms = timeToAdvance([&] { return backend->latest ? backend->latest->positionMs() : 0; }, since);
            // The whole song in, then the count of what was sent for it.
            QDeadlineTimer deadline(10000);
            while (player.bytesLoaded() < device.songSize && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            player.stop();
            player.exit();
            bytesPerSong.append(device.bytesSent() - sentBefore);
            oneDownloadEach = oneDownloadEach && device.srcRequests() == requestsBefore + 1;
            if (round > 0) // the first round warms up GStreamer's plugin registry
                engine.append(ms);
        }
        {
            QMediaPlayer player;
            QAudioOutput output;
            player.setAudioOutput(&output);
            QElapsedTimer since;
            since.start();
            player.setSource(QUrl(url));
            player.play();
            const double ms = timeToAdvance([&] { return player.position(); }, since);
            player.stop();
            if (round > 0)
                bare.append(ms);
        }
    }
    device.thread.stop();

    const double e = BenchStats::median(engine);
    const double b = BenchStats::median(bare);
    const qint64 mostBytes = *std::max_element(bytesPerSong.begin(), bytesPerSong.end());
    const bool missing = engine.contains(-1) || bare.contains(-1);
    const double ratio = b > 0 ? e / b : 0;
    std::printf("music start over %d rounds (median): engine %.1f ms, bare QMediaPlayer %.1f ms, ratio %.2f (target <= %.2f)\n",
                rounds, e, b, ratio, START_TARGET);
    std::printf("bytes sent per song: at most %lld for a file of %lld (target <= %lld), one download each: %s\n",
                qlonglong(mostBytes), qlonglong(device.songSize), qlonglong(device.songSize + HEAD_BYTES),
                oneDownloadEach ? "yes" : "no");
    const bool checked = mostBytes <= device.songSize + HEAD_BYTES && oneDownloadEach;
    if (missing) {
        std::printf("a playback did not start\n");
        return 2;
    }
    return run.finish(ratio <= START_TARGET, checked);
}

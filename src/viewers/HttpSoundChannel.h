#pragma once

#include "viewers/ISoundChannel.h"

#include <QPointer>

#include <memory>

class HttpSound;
class IPlayback;
class SoundStreamDevice;

// One playback of an HttpSound through a player of the media module of its own. It starts reading at the
// frame that plays at its start time, once the sound holds the buffer time beyond that frame
// or the download has ended.
//
// The player is fed a growing sequential device: a random-access one would end the stream
// the first time playback overtakes the download. A sequential stream ends only when its
// device goes away, so the device is dropped once the sound has ended and all of it is read.
class HttpSoundChannel final : public ISoundChannel
{
    Q_OBJECT

public:
    HttpSoundChannel(HttpSound *sound, qint64 startMs);
    ~HttpSoundChannel() override;

    qint64 positionMs() const override;
    void stop() override;
    double volume() const override { return m_volume; }
    void setVolume(double volume) override;
    bool failed() const override { return m_failed; }

    // Waits for data: not started yet, or read up to what has arrived of a running download.
    bool isWaiting() const;

private:
    void tryStart();
    void start(qint64 offset, double frameStartMs);
    void finish();
    void fail();
    void release();

    QPointer<HttpSound> m_sound;
    qint64 m_startMs;
    double m_frameStartMs = 0;
    double m_volume = 1.0;
    bool m_started = false;
    bool m_finished = false;
    bool m_failed = false;
    // The player reads the device: it goes first.
    std::unique_ptr<SoundStreamDevice> m_device;
    std::unique_ptr<IPlayback> m_player;
};

#pragma once

// A scripted sound backend for the audio engine's rules: the test sets what a sound has
// downloaded and sends its events; channels play in the time of the clock (a ManualClock in
// the rule tests) and end when the test says so.

#include "platform/Clock.h"
#include "viewers/ISound.h"
#include "viewers/ISoundBackend.h"
#include "viewers/ISoundChannel.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class FakeSoundChannel;

// What became of one channel; it outlives the channel, which its holder drops at stop().
struct FakeChannelRecord
{
    qint64 startMs = 0;
    qint64 startedAt = 0;
    bool stopped = false;
    qint64 stoppedAtMs = 0; // position at stop()
    double volume = 1.0;
    bool failed = false;
    QPointer<FakeSoundChannel> channel; // null once dropped

    qint64 positionMs() const { return stopped ? stoppedAtMs : startMs + (Clock::currentTimeMillis() - startedAt); }
};

class FakeSoundChannel : public ISoundChannel
{
public:
    explicit FakeSoundChannel(std::shared_ptr<FakeChannelRecord> record) : m_record(std::move(record)) {}

    qint64 positionMs() const override { return m_record->positionMs(); }
    void stop() override
    {
        m_record->stoppedAtMs = m_record->positionMs();
        m_record->stopped = true;
    }
    double volume() const override { return m_record->volume; }
    void setVolume(double v) override { m_record->volume = v; }
    bool failed() const override { return m_record->failed; }

    // The end of the media.
    void end() { Q_EMIT ended(); }
    // Bytes the media framework cannot play.
    void fail()
    {
        m_record->failed = true;
        Q_EMIT ended();
    }

private:
    std::shared_ptr<FakeChannelRecord> m_record;
};

class FakeSound : public ISound
{
public:
    FakeSound(QString url, qint64 bufferTimeMs) : url(std::move(url)), bufferTimeMs(bufferTimeMs) {}

    qint64 bytesLoaded() const override { return loaded; }
    qint64 bytesTotal() const override { return total; }
    qint64 lengthMs() const override { return length; }
    bool isBuffering() const override { return buffering; }
    MarvossErrors errors() const override { return failure; }
    void close() override { closed = true; }
    std::unique_ptr<ISoundChannel> play(qint64 startMs) override
    {
        auto record = std::make_shared<FakeChannelRecord>();
        record->startMs = startMs;
        record->startedAt = Clock::currentTimeMillis();
        auto channel = std::make_unique<FakeSoundChannel>(record);
        record->channel = channel.get();
        channels.append(record);
        return channel;
    }

    // The whole file of `lengthMs` has arrived.
    void completeDownload(qint64 lengthMs, qint64 bytes = 1000)
    {
        length = lengthMs;
        loaded = total = bytes;
        Q_EMIT complete();
    }
    // A failed connection (no errors: the engine takes it for error 500), or these errors.
    void failDownload(MarvossErrors errors = {})
    {
        failure = std::move(errors);
        Q_EMIT ioError();
    }
    std::shared_ptr<FakeChannelRecord> lastChannel() const { return channels.isEmpty() ? nullptr : channels.last(); }

    const QString url;
    const qint64 bufferTimeMs;
    qint64 loaded = 0;
    qint64 total = 0;
    qint64 length = 0;
    bool buffering = false;
    bool closed = false;
    MarvossErrors failure;
    QList<std::shared_ptr<FakeChannelRecord>> channels;
};

class FakeSoundBackend : public ISoundBackend
{
public:
    std::unique_ptr<ISound> load(const QString &url, qint64 bufferTimeMs) override
    {
        auto sound = std::make_unique<FakeSound>(url, bufferTimeMs);
        sounds.append(sound.get());
        return sound;
    }

    FakeSound *lastSound() const { return sounds.isEmpty() ? nullptr : sounds.last().data(); }

    QList<QPointer<FakeSound>> sounds; // every sound loaded, null once dropped
};

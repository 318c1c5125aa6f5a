#pragma once

#include "viewers/IPlayback.h"

#include <QObject>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// The player on Qt Multimedia: a QMediaPlayer with an audio output and, for a video, a video
// sink whose frames go to the listener as pictures. Built into the media module, never into
// the program (MediaModule).
class QtPlayback final : public IPlayback
{
public:
    explicit QtPlayback(bool video);
    ~QtPlayback() override;

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void setSource(const QUrl &source) override;
    void setSourceDevice(QIODevice *device, const QUrl &name) override;
    QUrl source() const override;
    void play() override;
    void pause() override;
    void stop() override;
    Status status() const override;
    State state() const override;
    qint64 positionMs() const override;
    void setPositionMs(qint64 position) override;
    qint64 durationMs() const override;
    qint64 bufferedEndMs() const override;
    void setVolume(double volume) override;

private:
    // The context of the framework's signals. It outlives the player (declared first), so the
    // destructor disconnects it before the player stops: nothing reaches the listener then.
    QObject m_context;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    std::unique_ptr<QVideoSink> m_sink;
    Listener m_listener;
    bool m_fromDevice = false;
};

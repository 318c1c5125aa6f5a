#pragma once

#include "platform/HttpCall.h"
#include "viewers/ISound.h"
#include "viewers/Mp3FrameIndex.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

class HttpSoundChannel;

// One song's file, downloaded once through the HTTP service and kept in memory as it
// arrives; every channel reads it from there, so resuming and seeking fetch nothing again.
class HttpSound final : public ISound
{
    Q_OBJECT

public:
    HttpSound(const QString &url, qint64 bufferTimeMs);
    // Aborts the download; no handler of it runs afterwards.
    ~HttpSound() override;

    qint64 bytesLoaded() const override { return m_data.size(); }
    qint64 bytesTotal() const override;
    qint64 lengthMs() const override { return qint64(m_index.lengthMs()); }
    bool isBuffering() const override;
    void close() override;
    std::unique_ptr<ISoundChannel> play(qint64 startMs) override;

    // For the channels and their readers.
    const QByteArray &data() const { return m_data; }
    const Mp3FrameIndex &index() const { return m_index; }
    qint64 bufferTimeMs() const { return m_bufferTimeMs; }
    // Nothing more will arrive: the download completed, failed or was closed.
    bool hasEnded() const { return m_ended; }

Q_SIGNALS:
    // More bytes arrived, or the download ended.
    void grew();

private:
    void onHeaders(const HttpResponse &head);
    void onData(QByteArrayView chunk);
    void onFinished(const HttpResponse &response);

    HttpCall::Ptr m_call;
    QByteArray m_data;
    Mp3FrameIndex m_index;
    qint64 m_bufferTimeMs;
    qint64 m_announced = -1; // Content-Length of the reply
    bool m_rejected = false; // an error status: its body is no sound
    bool m_ended = false;
    bool m_complete = false;
    QList<QPointer<HttpSoundChannel>> m_channels;
};

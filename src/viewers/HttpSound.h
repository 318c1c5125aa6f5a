#pragma once

#include "platform/HttpCall.h"
#include "viewers/ISound.h"
#include "viewers/SoundBytes.h"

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

    qint64 bytesLoaded() const override { return m_bytes.data().size(); }
    qint64 bytesTotal() const override;
    qint64 lengthMs() const override { return qint64(m_bytes.index().lengthMs()); }
    bool isBuffering() const override;
    MarvossErrors errors() const override { return m_errors; }
    void close() override;
    std::unique_ptr<ISoundChannel> play(qint64 startMs) override;

    // For the channels and their readers.
    SoundBytes *bytes() { return &m_bytes; }
    qint64 bufferTimeMs() const { return m_bufferTimeMs; }

private:
    void onHeaders(const HttpResponse &head);
    void onData(QByteArrayView chunk);
    void onFinished(const HttpResponse &response);
    MarvossErrors failure(const HttpResponse &response) const;

    HttpCall::Ptr m_call;
    SoundBytes m_bytes;
    qint64 m_bufferTimeMs;
    qint64 m_announced = -1; // Content-Length of the reply
    int m_status = 0;
    bool m_rejected = false; // an error status: its body is no sound
    QByteArray m_rejection;  // the start of that body, for the device's errors
    bool m_complete = false;
    MarvossErrors m_errors;
    QList<QPointer<HttpSoundChannel>> m_channels;
};

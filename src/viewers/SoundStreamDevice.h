#pragma once

#include <QIODevice>
#include <QPointer>

class SoundBytes;

// Reads a sound's bytes from an offset on, while they arrive: a sequential device that has
// nothing to read for a while, then more (readyRead). Once the sound has ended and every byte
// has been read it sends drained(), later, from the event loop.
class SoundStreamDevice final : public QIODevice
{
    Q_OBJECT

public:
    SoundStreamDevice(SoundBytes *sound, qint64 offset);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

Q_SIGNALS:
    void drained();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void onSoundGrew();
    void checkDrained();

    QPointer<SoundBytes> m_sound;
    qint64 m_pos;
    bool m_drainedSent = false;
};

#include "viewers/SoundStreamDevice.h"

#include "viewers/SoundBytes.h"

#include <cstring>

SoundStreamDevice::SoundStreamDevice(SoundBytes *sound, qint64 offset) : m_sound(sound), m_pos(qMax<qint64>(0, offset))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    connect(sound, &SoundBytes::grew, this, &SoundStreamDevice::onSoundGrew);
    // A sound that has ended with nothing left to read from here is drained already.
    checkDrained();
}

qint64 SoundStreamDevice::bytesAvailable() const
{
    const qint64 size = m_sound ? m_sound->data().size() : 0;
    return qMax<qint64>(0, size - m_pos) + QIODevice::bytesAvailable();
}

bool SoundStreamDevice::atEnd() const
{
    return bytesAvailable() == 0 && (!m_sound || m_sound->hasEnded());
}

qint64 SoundStreamDevice::readData(char *data, qint64 maxSize)
{
    // Never -1: the reader would take it for a length. Nothing to read now reads 0.
    if (!m_sound)
        return 0;
    const QByteArray &bytes = m_sound->data();
    const qint64 n = qBound(qint64(0), qint64(bytes.size()) - m_pos, maxSize);
    if (n > 0) {
        std::memcpy(data, bytes.constData() + m_pos, size_t(n));
        m_pos += n;
    }
    checkDrained();
    return n;
}

void SoundStreamDevice::onSoundGrew()
{
    if (bytesAvailable() > 0)
        Q_EMIT readyRead();
    checkDrained();
}

void SoundStreamDevice::checkDrained()
{
    if (m_drainedSent || !atEnd())
        return;
    m_drainedSent = true;
    QMetaObject::invokeMethod(this, [this] { Q_EMIT drained(); }, Qt::QueuedConnection);
}

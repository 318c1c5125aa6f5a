#pragma once

#include "common/MarvossError.h"
#include "viewers/Mp3FrameIndex.h"

#include <QByteArray>
#include <QObject>

// What has arrived of one song's file, in memory: its bytes and their frame index, read by
// the channels and their stream devices, and whether more will come. A reply that opens with
// markup is no sound (an MP3 opens with its tag or a frame): the device's error documents
// come with status 200. Its bytes are kept aside, up to MAX_DOCUMENT_BYTES, to be read for
// the device's errors.
class SoundBytes final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype MAX_DOCUMENT_BYTES = 64 * 1024;

    using QObject::QObject;

    void append(QByteArrayView chunk);
    // Nothing more will arrive; with `complete` the bytes are the whole file.
    void end(bool complete);

    // The sound's bytes, none of a document.
    const QByteArray &data() const { return m_data; }
    const Mp3FrameIndex &index() const { return m_index; }
    bool hasEnded() const { return m_ended; }
    // The reply is a document, not a sound.
    bool isDocument() const { return m_kind == Kind::Document; }
    // The `error` elements of a document reply (its root, or the root's children): empty for
    // a sound, or for a document that holds none or cannot be read.
    MarvossErrors documentErrors() const;
    // The `error` elements of any reply body, read the same way.
    static MarvossErrors errorsIn(QByteArrayView document);

Q_SIGNALS:
    // More bytes of the sound arrived, or the download ended.
    void grew();

private:
    enum class Kind { Unknown, Sound, Document };

    QByteArray m_data;
    QByteArray m_document;
    Mp3FrameIndex m_index;
    Kind m_kind = Kind::Unknown;
    bool m_ended = false;
};

// A song's reply as the device sends it, in pieces: told apart from a document, indexed frame
// by frame while it arrives, and read by a stream device from where a seek would start.
//
// Input: one byte that picks the pieces' sizes, then the reply.

#include "viewers/Mp3FrameIndex.h"
#include "viewers/SoundBytes.h"
#include "viewers/SoundStreamDevice.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Everything the device reads from `offset` on: exactly the bytes the sound holds there.
void readAll(SoundBytes &bytes, qint64 offset)
{
    SoundStreamDevice device(&bytes, offset);
    QByteArray read;
    char buffer[997];
    for (qint64 n; (n = device.read(buffer, sizeof buffer)) > 0;)
        read.append(buffer, n);
    check(read == bytes.data().mid(qMin<qint64>(offset, bytes.data().size())));
    check(device.bytesAvailable() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_SoundBytes";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    if (size < 1)
        return 0;
    const int pieceBits = data[0];
    const QByteArray reply(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const bool complete = pieceBits & 1;

    SoundBytes bytes;
    qsizetype at = 0;
    for (int i = 0; at < reply.size(); ++i) {
        const qsizetype piece = 1 + ((pieceBits >> (i % 8)) & 1 ? 1 + (i * 37) % 1500 : i % 5);
        bytes.append(QByteArrayView(reply).sliced(at, qMin(piece, reply.size() - at)));
        at += piece;
        if (i % 7 == 0 && !bytes.isDocument()) {
            // A seek while it arrives: the frame it would start at lies in what has arrived.
            const double ms = bytes.index().lengthMs() * (i % 3) / 3;
            if (const auto frame = bytes.index().frameAt(ms)) {
                check(frame->offset >= 0 && frame->offset < bytes.data().size());
                check(frame->startMs <= ms);
                readAll(bytes, frame->offset);
            }
        }
    }
    bytes.end(complete);
    (void)bytes.documentErrors();

    // The index made while the reply arrived is the one made of the whole of it.
    if (!bytes.isDocument()) {
        Mp3FrameIndex whole;
        whole.update(bytes.data(), complete);
        check(whole.frameCount() == bytes.index().frameCount());
        check(whole.lengthMs() == bytes.index().lengthMs());
        readAll(bytes, 0);
        if (const auto last = bytes.index().frameAt(bytes.index().lengthMs() - 1))
            readAll(bytes, last->offset);
    }
    return 0;
}

// The fast parse against the reader's: whatever the fast one accepts, the reader accepts, to the
// same tree.

#include "platform/XmlElement.h"
#include "support/XmlTreeText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const XmlElement::Ptr fast = XmlElement::parseFast(bytes);
    if (!fast)
        return 0;
    QString error;
    const XmlElement::Ptr read = XmlElement::parseWithReader(bytes, &error);
    const QString fastText = xmlTreeText(fast), readText = read ? xmlTreeText(read) : error;
    if (fastText != readText) {
        std::fprintf(stderr, "fast: %s\nreader: %s\n", qPrintable(fastText), qPrintable(readText));
        __builtin_trap();
    }
    return 0;
}

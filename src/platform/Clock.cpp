/*
 * Reads the time from the installed source, or from Qt's system clock while none is set.
 */
#include "platform/Clock.h"

#include <QDateTime>

namespace {
Clock::Source &source()
{
    static Clock::Source s;
    return s;
}
}

qint64 Clock::currentTimeMillis()
{
    const Source &s = source();
    return s ? s() : QDateTime::currentMSecsSinceEpoch();
}

void Clock::setSource(Source s)
{
    source() = std::move(s);
}

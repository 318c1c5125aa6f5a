#pragma once

#include <QtGlobal>

#include <functional>

// Wall-clock time in milliseconds since the epoch, replaceable so that tests control time.
class Clock
{
public:
    using Source = std::function<qint64()>;

    static qint64 currentTimeMillis();
    // Null restores the system clock.
    static void setSource(Source source);
};

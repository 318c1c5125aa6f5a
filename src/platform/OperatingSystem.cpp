/*
 * Asks uname() for the system's name at each call, unless a source is set, whose answer is
 * returned as it is.
 */
#include "platform/OperatingSystem.h"

#include <sys/utsname.h>

namespace {
OperatingSystem::Source &source()
{
    static OperatingSystem::Source s;
    return s;
}
} // namespace

QString OperatingSystem::name()
{
    if (const Source &s = source())
        return s();
    struct utsname system = {};
    // When uname() fails the name is a null string.
    if (::uname(&system) != 0)
        return {};
    return QString::fromLocal8Bit(system.sysname) + u' ' + QString::fromLocal8Bit(system.release);
}

void OperatingSystem::setNameSource(Source s)
{
    source() = std::move(s);
}

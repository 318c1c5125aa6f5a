#pragma once

#include <QString>

#include <functional>

// The operating system's name as the kernel reports it (uname): its name and release,
// "Linux 6.1.0-18-amd64". Replaceable so that tests pick the system.
class OperatingSystem
{
public:
    using Source = std::function<QString()>;

    static QString name();
    // Null goes back to uname.
    static void setNameSource(Source source);

    OperatingSystem() = delete;
};

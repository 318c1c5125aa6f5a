#pragma once

#include <Qt>

// Whether the program is in the background, from what the desktop reports. Desktops never
// report an application as hidden or suspended (phones do): there the program goes to the
// background when its window is minimised or hidden, or another application is active.
class ApplicationPresence
{
public:
    struct Report
    {
        Qt::ApplicationState application = Qt::ApplicationInactive;
        bool windowShown = false;
        bool windowMinimized = false;
    };
    enum class Edge { None, ToBackground, ToForeground };

    static bool isBackground(const Report &report);
    // The change between two successive reports.
    static Edge edge(const Report &before, const Report &after);

    // Takes the next report and tells the change it makes.
    Edge update(const Report &report);

private:
    Report m_current; // a program starts in the background: no window is shown yet
};

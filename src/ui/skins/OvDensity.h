#pragma once

// The application's density class: 160, 240 or 320, from the screen's logical dots per inch
// (below 200: 160, below 280: 240, else 320), unless one has been set.
class OvDensity
{
public:
    static int applicationDPI();
    // 0 goes back to the screen's class.
    static void setApplicationDPI(int dpi);

    OvDensity() = delete;
};

#pragma once

#include <thread>

class QWidget;

// Work the first screens need done, but not on their thread, started at the top of main() so
// that it is done while the application and its window are built:
// - the font configuration, which fontconfig reads once per process (dozens of files parsed:
//   before this, a quarter of the work ahead of the first paint);
// - the kit's own pictures of the first screens, decoded;
// - the network thread started, with libcurl and its TLS library set up there and the
//   system's CA folder looked at, ahead of the sign-in's first request.
class StartupWarmUp
{
public:
    StartupWarmUp();
    // Waits for what is still under way.
    ~StartupWarmUp() { finish(); }
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // What needs the application object (the pictures: Qt's plugin paths); call it once the
    // application exists.
    void startWithApplication();
    // The network, once the first frame of `window` has been painted: loading a library maps
    // and relocates it, and the UI thread's own mappings (fonts, plugins, threads) would
    // wait for it; after that frame the UI thread waits for the account store anyway.
    void startNetworkAfterFirstPaint(QWidget *window);
    // Before the first text is laid out: a font lookup that came first would read the
    // configuration itself, a second time.
    void waitForFonts();
    // Waits for all of it; before the application goes.
    void finish();

private:
    void startNetwork();

    std::thread m_fonts;
    std::thread m_pictures;
};

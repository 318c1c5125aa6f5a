#pragma once

// The application's screens in the kit's registry, as main() registers them, for the life of
// the object. A test that makes the application window or a screen holds one.
class ScreenRegistration
{
public:
    ScreenRegistration();
    ~ScreenRegistration();
    ScreenRegistration(const ScreenRegistration &) = delete;
    ScreenRegistration &operator=(const ScreenRegistration &) = delete;
};

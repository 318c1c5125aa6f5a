#pragma once

// The application's screens, registered with the kit by class name (ViewRegistry) before the
// window is made: the kit pushes them by these names and never includes a screen.
class OrvelleScreens
{
public:
    // Registers every screen; again, it replaces the earlier registrations.
    static void registerAll();

    OrvelleScreens() = delete;
};

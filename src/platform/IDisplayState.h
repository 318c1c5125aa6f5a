#pragma once

// The window's display state: as a normal window, or filling the screen while it still takes
// taps and keys (the media viewers show their content that way while they are open).
class IDisplayState
{
public:
    enum class Mode { Normal, FullScreenInteractive };

    virtual ~IDisplayState() = default;

    // Setting the mode it already has changes nothing.
    virtual void setDisplayMode(Mode mode) = 0;
    virtual Mode displayMode() const = 0;
};

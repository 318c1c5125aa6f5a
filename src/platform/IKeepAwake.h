#pragma once

// The system's idle mode: whether the device may dim its screen and go to sleep while the
// user only watches. One mode for the whole program; the media viewers keep the device
// awake while something plays and set it back to normal when it stops or they close.
class IKeepAwake
{
public:
    enum class IdleMode { Normal, KeepAwake };

    virtual ~IKeepAwake() = default;

    // Setting the mode it already has changes nothing.
    virtual void setIdleMode(IdleMode mode) = 0;
    virtual IdleMode idleMode() const = 0;
};

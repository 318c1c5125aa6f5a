#pragma once

// Shared by the viewer tests: an idle mode and a display state that record what they are set
// to, installed for the life of the object.

#include "platform/DisplayState.h"
#include "platform/KeepAwake.h"

#include <QList>

#include <memory>

class RecordingKeepAwake : public IKeepAwake
{
public:
    void setIdleMode(IdleMode mode) override
    {
        m_mode = mode;
        modes.append(mode);
    }
    IdleMode idleMode() const override { return m_mode; }

    QList<IdleMode> modes;

private:
    IdleMode m_mode = IdleMode::Normal;
};

class RecordingDisplayState : public IDisplayState
{
public:
    void setDisplayMode(Mode mode) override
    {
        m_mode = mode;
        modes.append(mode);
    }
    Mode displayMode() const override { return m_mode; }

    QList<Mode> modes;

private:
    Mode m_mode = Mode::Normal;
};

// Installs both recorders; the program's own come back when it goes.
class RecordedPlatform
{
public:
    RecordedPlatform() : keepAwake(std::make_shared<RecordingKeepAwake>())
    {
        KeepAwake::setInstance(keepAwake);
        DisplayState::setInstance(&display);
    }
    ~RecordedPlatform()
    {
        KeepAwake::setInstance(nullptr);
        if (DisplayState::instance() == &display)
            DisplayState::setInstance(nullptr);
    }
    RecordedPlatform(const RecordedPlatform &) = delete;
    RecordedPlatform &operator=(const RecordedPlatform &) = delete;

    std::shared_ptr<RecordingKeepAwake> keepAwake;
    RecordingDisplayState display;
};

#pragma once

#include "platform/IKeepAwake.h"

#include <QList>

// The system idle mode as a log: every mode set, in order.
class RecordingKeepAwake : public IKeepAwake
{
public:
    void setIdleMode(IdleMode mode) override
    {
        if (mode == m_mode)
            return;
        m_mode = mode;
        modes << mode;
    }
    IdleMode idleMode() const override { return m_mode; }

    QList<IdleMode> modes;

private:
    IdleMode m_mode = IdleMode::Normal;
};

#pragma once

#include "frame/symi/erunmodes.h"

namespace SYMI {

// The mode master's callback.
class IChangeRunModeCB {
public:
    virtual ~IChangeRunModeCB() = default;
    // The mode master asked for a change while another one is under way.
    virtual void onChangeRunModeRejected() = 0;
    // The system has booted and waits for the first run mode.
    virtual void onInitializationDone() = 0;
    virtual void onRunModeEntered(ERunModes runMode, ESYMISubModes subMode);
};

} // namespace SYMI

#pragma once

#include "links/adx/ccmdbase.h"

namespace ADX {

// "MachineMode" with "Mode" (the run mode's name) and "EbyRunningAllowed".
class CMachineMode : public CProxyCommand {
public:
    CMachineMode(int runMode, bool ebyRunningAllowed)
        : mRunMode(runMode)
        , mEbyRunningAllowed(ebyRunningAllowed)
    {
    }
    void writeRecord(std::string& out) override;
    // The PC tool's name of a run mode; "Unknown" outside 0 to 6.
    static const char* modeName(int runMode);

private:
    int mRunMode;
    bool mEbyRunningAllowed;
};

} // namespace ADX

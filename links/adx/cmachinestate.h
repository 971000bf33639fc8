#pragma once

#include "links/adx/ccmdbase.h"

namespace ADX {

// "MachineState" with "State": "Started" for 0, "Unknown" otherwise.
class CMachineState : public CProxyCommand {
public:
    explicit CMachineState(int state)
        : mState(state)
    {
    }
    void writeRecord(std::string& out) override;

private:
    int mState;
};

} // namespace ADX

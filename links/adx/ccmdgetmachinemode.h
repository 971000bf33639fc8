#pragma once

#include "links/adx/ccmdbase.h"

namespace ADX {

// "GetMachineMode": answers "MachineMode" with the current run mode.
class CCmdGetMachineMode : public CCmdBase {
public:
    // Every key of the block is skipped.
    CCmdGetMachineMode(const CADXInputStreamPtr& stream, std::uint32_t blockLength);
    bool execute() override;
    const char* getName() const override { return "GetMachineMode"; }
    std::string getStatus() override { return mStatus; }
    bool isAsynchronous() const override { return true; }
};

} // namespace ADX

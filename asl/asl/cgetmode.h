#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// Whether the foot runs its application ('a') or its bootloader ('p').
// Its time-outs are retried without a trace and without a device reset
// (each execution resets the device itself).
class CGetMode : public CVsrSingleCommand {
public:
    CGetMode(CVSRReader* reader, CVSRWriter* writer);
    void evaluate() override;
    void onTimeElapsed() override;

private:
    std::uint8_t mRequestByte = 'J';
};

} // namespace ASL

#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// Whether the sensor's LED is on: 'L', then 0 or 1.
class CGetLed : public CVsrSingleCommand {
public:
    CGetLed(CVSRReader* reader, CVSRWriter* writer);
    void evaluate() override;

private:
    std::uint8_t mRequestByte = 'L';
};

} // namespace ASL

#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// Starts the sensor's stream of records; the first one ('s') is the answer.
class CStartMeasurement : public CVsrSingleCommand {
public:
    CStartMeasurement(CVSRReader* reader, CVSRWriter* writer);
    void evaluate() override;

private:
    std::uint8_t mRequestByte = '1';
};

} // namespace ASL

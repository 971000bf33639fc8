#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// The sensor's movement since the previous query: 'Z', X and Y as signed
// 16-bit values, high byte first. The first answer after resetReadings
// reports (0, 0): it holds what gathered before.
class CGetXYData : public CVsrSingleCommand {
public:
    CGetXYData(CVSRReader* reader, CVSRWriter* writer);
    void resetReadings() { mHadFirst = false; }
    void evaluate() override;

private:
    std::uint8_t mRequestByte = 'Z';
    bool mHadFirst = false;
};

} // namespace ASL

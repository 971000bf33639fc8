#pragma once

#include "parameters/pdu/ccorrectiontable.h"

#include <cstdint>
#include <string>

namespace PDU {

// A correction table loaded through the persistence manager, mapping a
// target value to a setting by piecewise-linear interpolation that goes on
// beyond both ends.
class CValueCorrection {
public:
    // An object id of 0 is a program error.
    CValueCorrection(const std::string& className, std::int16_t objectId);

    // 0 while the table is not loaded (also without a persistence manager).
    double correct(double target) const;
    bool isLoaded() const { return mLoaded && mTable.isLoaded(); }
    const CCorrectionTable& getTable() const { return mTable; }

private:
    CCorrectionTable mTable;
    bool mLoaded = false;
};

} // namespace PDU

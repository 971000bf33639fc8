#pragma once

#include "parameters/pdu/cvaluecorrection.h"

#include <memory>
#include <string>

namespace SWC {

// A correction table of the thread-tension strategies, table id 1, as the
// data folder gives it: refused (an Error trace, then counted as missing)
// when one of its pairs is not a pair of numbers, so that stored data never
// reaches an assertion.
class CSwcTTCorrection {
public:
    explicit CSwcTTCorrection(const std::string& tableName);

    const std::string& getName() const { return mName; }
    bool isLoaded() const { return mLoaded; }
    // 0 without points, the setting of a single point, else the table's
    // piecewise-linear correction.
    double correct(double key) const;

private:
    std::string mName;
    PDU::CValueCorrection mCorrection;
    bool mLoaded = false;
};

} // namespace SWC

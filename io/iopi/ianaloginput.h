#pragma once

#include "io/iopi/iiopoint.h"

namespace IOPI {

class IAnalogInput : public virtual INumericIOPoint {
public:
    // filterCount: the number of samples to average (1 to 10).
    virtual bool getValue(std::int32_t& value, std::uint16_t filterCount) = 0;
};

} // namespace IOPI

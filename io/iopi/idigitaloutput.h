#pragma once

#include "io/iopi/iiopoint.h"

namespace IOPI {

class IDigitalOutput : public virtual INumericIOPoint {
public:
    virtual bool setValue(std::int32_t value) = 0;
};

} // namespace IOPI

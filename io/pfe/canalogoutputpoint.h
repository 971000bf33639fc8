#pragma once

#include "io/iopi/ianalogoutput.h"
#include "io/pfe/cemulatedpoint.h"

namespace PFE {

// An actuator that takes one number.
class CAnalogOutputPoint : public CEmulatedOutputPoint<IOPI::IAnalogOutput> {
public:
    const char* getClassName() const override { return "AnalogOutputPoint"; }
};

} // namespace PFE

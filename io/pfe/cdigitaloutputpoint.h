#pragma once

#include "io/iopi/idigitaloutput.h"
#include "io/pfe/cemulatedpoint.h"

namespace PFE {

// A switched actuator (or a register the control software writes).
class CDigitalOutputPoint : public CEmulatedOutputPoint<IOPI::IDigitalOutput> {
public:
    const char* getClassName() const override { return "DigitalOutputPoint"; }
};

} // namespace PFE

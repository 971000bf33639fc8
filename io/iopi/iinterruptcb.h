#pragma once

#include <cstdint>

namespace IOPI {

// A digital input or a stepper's motion end reports here.
class IInterruptCB {
public:
    virtual ~IInterruptCB() = default;
    virtual void onInterruptValue(std::int32_t value) { (void)value; }
    virtual void onInterrupt() = 0;
};

} // namespace IOPI

#pragma once

#include "swc/swc/aswcobject.h"

#include <cstdint>

namespace SWC {

// What the controller asks of its combination starter.
class ISwcCombinationStarter : public ASwcObject {
public:
    // False when its chart does not start.
    virtual bool startBehavior() = 0;
    // Restart at the processor's current element position.
    virtual void restartAtCurrentPosition(std::int32_t value) = 0;
    // Restart at the processor's current pattern.
    virtual void restartAtCurrentPattern() = 0;
    virtual void reset() = 0;
};

} // namespace SWC

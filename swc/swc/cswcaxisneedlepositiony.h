#pragma once

#include "swc/swc/cswclogicalaxis.h"

namespace SWC {

// The needle's position forwards and backwards: the machine has no device
// for it, so moves have no effect.
class CSwcAxisNeedlePositionY : public CSwcLogicalAxis {
public:
    using CSwcLogicalAxis::CSwcLogicalAxis;

    bool getActualValue(float& value) override
    {
        value = mLastValue;
        return true;
    }

private:
    float mLastValue = 0.0F;
};

} // namespace SWC

#pragma once

#include "swc/swc/cswcparameteraxis.h"

namespace SWC {

// The presser foot's pressure, sent as ZEL_PRESSER_FOOT_PRESSURE (a whole
// number) while the combination holds a pressure.
class CSwcAxisPresserFootPressure : public CSwcParameterAxis {
public:
    explicit CSwcAxisPresserFootPressure(const char* name);

    void doMove(float aValue) override;

    // The value to send: mapped from the combination's pressure range onto
    // the ZEL range (0..100 while none was published) when mapping is
    // active.
    float toZelPressure(float value, const PARI::CParameterPtr& pressure);

private:
    bool mInvalidTraced = false;
};

} // namespace SWC

#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"
#include "swc/swc/cswclogicalaxis.h"

namespace SWC {

// An axis that moves its device through change requests of one ZEL
// parameter, whose owner is the device component.
class CSwcParameterAxis : public CSwcLogicalAxis {
public:
    CSwcParameterAxis(const char* name, PARI::PARAM_ID zelParameter);

    // The device is there when it has published its parameter.
    bool isAvailable() override;
    // Whether the published value differs from the last one sent.
    bool getActualValue(float& value) override;
    void getLastValue(float& value) override { value = mLastSent; }

protected:
    // The processor's parameter of the combination; null without one.
    static PARI::CParameterPtr processorParameter(PARI::PARAM_ID id);
    // Sends the value unless it repeats the last one within 0.01.
    void send(float value);
    // value mapped from [fromMin, fromMax] onto [toMin, toMax].
    static float mapLinear(float value, float fromMin, float fromMax, float toMin, float toMax);

    PARI::PARAM_ID mZelParameter;
    float mLastSent = -1.0F;

private:
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mSender;
};

} // namespace SWC

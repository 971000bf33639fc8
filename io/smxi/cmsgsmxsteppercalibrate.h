#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace SMXI {

// Asks for the stepper of that name to be calibrated.
class CMsgSMXStepperCalibrate : public MSGI::CTypedMessage<CMsgSMXStepperCalibrate> {
public:
    ZEL_MESSAGE(CMsgSMXStepperCalibrate)

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("StepperName", &CMsgSMXStepperCalibrate::mStepperName));
    }

    std::string mStepperName;
};

} // namespace SMXI

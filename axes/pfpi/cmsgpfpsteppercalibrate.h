#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PFPI {

// Calibrates the presser-foot stepper; Immediate skips the condition-set
// check and the main-shaft window.
class CMsgPFPStepperCalibrate : public MSGI::CTypedMessage<CMsgPFPStepperCalibrate> {
public:
    ZEL_MESSAGE(CMsgPFPStepperCalibrate)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::optionalAttribute("Immediate", &CMsgPFPStepperCalibrate::mImmediate, false));
    }

    bool mImmediate = false;
};

} // namespace PFPI

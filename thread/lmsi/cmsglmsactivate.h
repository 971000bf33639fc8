#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace LMSI {

// Switches the length measurement on or off.
class CMsgLMSActivate : public MSGI::CTypedMessage<CMsgLMSActivate> {
public:
    ZEL_MESSAGE(CMsgLMSActivate)

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute(
            "LenghtMeasurementSystemIsActive", &CMsgLMSActivate::mLenghtMeasurementSystemIsActive, false));
    }

    bool mLenghtMeasurementSystemIsActive = false;
};

} // namespace LMSI

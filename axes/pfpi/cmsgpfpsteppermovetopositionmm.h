#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PFPI {

// Moves the presser-foot stepper to a position in mm.
class CMsgPFPStepperMoveToPositionMm : public MSGI::CTypedMessage<CMsgPFPStepperMoveToPositionMm> {
public:
    ZEL_MESSAGE(CMsgPFPStepperMoveToPositionMm)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("PositionMm", &CMsgPFPStepperMoveToPositionMm::mPositionMm));
    }

    double mPositionMm = 0.0;
};

} // namespace PFPI

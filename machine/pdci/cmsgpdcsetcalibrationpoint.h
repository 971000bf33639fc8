#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PDCI {

// The screen point the touch calibration asks to be touched next.
class CMsgPDCSetCalibrationPoint : public MSGI::CTypedMessage<CMsgPDCSetCalibrationPoint> {
public:
    ZEL_MESSAGE(CMsgPDCSetCalibrationPoint)
    static constexpr std::uint16_t kPoolSize = 12;
    static constexpr bool kPoolOnly = true;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("PositionX", &CMsgPDCSetCalibrationPoint::mPositionX),
            MSGI::attribute("PositionY", &CMsgPDCSetCalibrationPoint::mPositionY));
    }

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
};

} // namespace PDCI

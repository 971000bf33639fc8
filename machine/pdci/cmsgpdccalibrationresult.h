#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PDCI {

// The outcome of a step of the touch calibration.
class CMsgPDCCalibrationResult : public MSGI::CTypedMessage<CMsgPDCCalibrationResult> {
public:
    ZEL_MESSAGE(CMsgPDCCalibrationResult)
    static constexpr std::uint16_t kPoolSize = 12;
    static constexpr bool kPoolOnly = true;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("MsgId", &CMsgPDCCalibrationResult::mMsgId),
            MSGI::attribute("Result", &CMsgPDCCalibrationResult::mResult));
    }

    std::int32_t mMsgId = 0;
    bool mResult = false;
};

} // namespace PDCI

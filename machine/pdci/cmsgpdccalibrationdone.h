#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PDCI {

// The touch calibration has ended.
class CMsgPDCCalibrationDone : public MSGI::CTypedMessage<CMsgPDCCalibrationDone> {
public:
    ZEL_MESSAGE(CMsgPDCCalibrationDone)
    static constexpr std::uint16_t kPoolSize = 12;
    static constexpr bool kPoolOnly = true;
};

} // namespace PDCI

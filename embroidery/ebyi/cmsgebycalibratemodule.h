#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Asks for a calibration of the embroidery module.
class CMsgEBYCalibrateModule : public MSGI::CTypedMessage<CMsgEBYCalibrateModule> {
public:
    ZEL_MESSAGE(CMsgEBYCalibrateModule)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI

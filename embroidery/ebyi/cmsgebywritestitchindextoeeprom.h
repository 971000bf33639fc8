#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// A request to keep the stitch index, for PC tools and scripts.
class CMsgEBYWriteStitchIndexToEeprom : public MSGI::CTypedMessage<CMsgEBYWriteStitchIndexToEeprom> {
public:
    ZEL_MESSAGE(CMsgEBYWriteStitchIndexToEeprom)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI

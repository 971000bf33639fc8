#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Raises the thread tension as embroidering starts.
class CMsgEBYIncreaseThreadTensionOnEbyStart : public MSGI::CTypedMessage<CMsgEBYIncreaseThreadTensionOnEbyStart> {
public:
    ZEL_MESSAGE(CMsgEBYIncreaseThreadTensionOnEbyStart)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// Moves the tension stepper to its no-tension position.
class CMsgTTASetNoTension : public MSGI::CTypedMessage<CMsgTTASetNoTension> {
public:
    ZEL_MESSAGE(CMsgTTASetNoTension)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(); }
};

} // namespace TTAI

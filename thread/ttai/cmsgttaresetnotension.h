/*
 * An order without data: attributes() yields an empty tuple, so the message type alone carries the
 * meaning.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// Leaves the no-tension state.
class CMsgTTAResetNoTension : public MSGI::CTypedMessage<CMsgTTAResetNoTension> {
public:
    ZEL_MESSAGE(CMsgTTAResetNoTension)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(); }
};

} // namespace TTAI

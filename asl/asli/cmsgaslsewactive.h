#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// Known by name only: no component sends or receives it.
class CMsgASLSewActive : public MSGI::CTypedMessage<CMsgASLSewActive> {
public:
    ZEL_MESSAGE(CMsgASLSewActive)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Active", &CMsgASLSewActive::mActive)); }

    bool mActive = false;
};

} // namespace ASLI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// Known by name only: no component sends or receives it.
class CMsgASLDisableTieOn : public MSGI::CTypedMessage<CMsgASLDisableTieOn> {
public:
    ZEL_MESSAGE(CMsgASLDisableTieOn)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Disable", &CMsgASLDisableTieOn::mDisable)); }

    bool mDisable = false;
};

} // namespace ASLI

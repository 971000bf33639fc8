#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Asks for a move of the module to its park position.
class CMsgEBYMoveModuleToParkPosition : public MSGI::CTypedMessage<CMsgEBYMoveModuleToParkPosition> {
public:
    ZEL_MESSAGE(CMsgEBYMoveModuleToParkPosition)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Asks for a move of the hoop to one of its predefined positions.
class CMsgEBYMoveHoopToDefinedPosition : public MSGI::CTypedMessage<CMsgEBYMoveHoopToDefinedPosition> {
public:
    ZEL_MESSAGE(CMsgEBYMoveHoopToDefinedPosition)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgEBYMoveHoopToDefinedPosition;
        return std::make_tuple(MSGI::attribute("PositionId", &M::mPositionId));
    }

    std::int32_t getPositionId() const { return mPositionId; }

    std::int32_t mPositionId = 0;
};

} // namespace EBYI

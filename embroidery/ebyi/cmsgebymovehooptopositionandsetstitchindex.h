/*
 * Carries a hoop position and a stitch index in one message, so a receiver gets the two together
 * and need not match separate messages.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Moves the hoop to a position and continues the design from a stitch.
class CMsgEBYMoveHoopToPositionAndSetStitchIndex
    : public MSGI::CTypedMessage<CMsgEBYMoveHoopToPositionAndSetStitchIndex> {
public:
    ZEL_MESSAGE(CMsgEBYMoveHoopToPositionAndSetStitchIndex)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgEBYMoveHoopToPositionAndSetStitchIndex;
        return std::make_tuple(MSGI::attribute("PositionX", &M::mPositionX),
            MSGI::attribute("PositionY", &M::mPositionY), MSGI::attribute("StitchIndex", &M::mStitchIndex));
    }

    std::int32_t getPositionX() const { return mPositionX; }
    std::int32_t getPositionY() const { return mPositionY; }
    std::uint32_t getStitchIndex() const { return mStitchIndex; }

    // The position is signed and the stitch index is not. Left unfilled, the message names
    // position 0, 0 and stitch 0, which look like real values.
    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    std::uint32_t mStitchIndex = 0;
};

} // namespace EBYI

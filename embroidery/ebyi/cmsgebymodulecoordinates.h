/*
 * Carries an X and a Y position as a message, with each field tied to an attribute name.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Module coordinates taken from an answer of the module.
class CMsgEBYModuleCoordinates : public MSGI::CTypedMessage<CMsgEBYModuleCoordinates> {
public:
    ZEL_MESSAGE(CMsgEBYModuleCoordinates)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgEBYModuleCoordinates;
        return std::make_tuple(
            MSGI::attribute("PositionX", &M::mPositionX), MSGI::attribute("PositionY", &M::mPositionY));
    }

    std::int32_t getPositionX() const { return mPositionX; }
    std::int32_t getPositionY() const { return mPositionY; }

    // Signed, so positions below zero fit. A message left unfilled looks the same as one for
    // position 0, 0.
    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
};

} // namespace EBYI

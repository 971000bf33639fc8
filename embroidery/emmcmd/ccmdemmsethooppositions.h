#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Stores the hoop position and publishes the hoop status with it.
class CCmdEMMSetHoopPositions : public CMDI::CTypedCmd<CCmdEMMSetHoopPositions> {
public:
    ZEL_COMMAND(CCmdEMMSetHoopPositions)

    static auto attributes()
    {
        using C = CCmdEMMSetHoopPositions;
        return std::make_tuple(CMDI::attribute("PositionX", &C::mPositionX),
            CMDI::attribute("PositionY", &C::mPositionY), CMDI::attribute("MovingStatus", &C::mMovingStatus));
    }

    void doExecute() override;

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    std::int32_t mMovingStatus = 0;
};

} // namespace EMMCmd

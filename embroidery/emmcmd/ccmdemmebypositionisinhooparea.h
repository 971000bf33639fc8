#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Succeeds when the point at the offset from the hoop position lies in
// the current hoop.
class CCmdEMMEbyPositionIsInHoopArea : public CMDI::CTypedCmd<CCmdEMMEbyPositionIsInHoopArea> {
public:
    ZEL_COMMAND(CCmdEMMEbyPositionIsInHoopArea)

    static auto attributes()
    {
        using C = CCmdEMMEbyPositionIsInHoopArea;
        return std::make_tuple(
            CMDI::attribute("PositionX", &C::mPositionX), CMDI::attribute("PositionY", &C::mPositionY));
    }

    void doExecute() override;

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
};

} // namespace EMMCmd

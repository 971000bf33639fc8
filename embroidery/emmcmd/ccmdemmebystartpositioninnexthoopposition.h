#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// The requested position moved from the hoop of the last hoop status to
// the hoop of the key given, into the two variables; fails when either
// coordinate comes out 0.
class CCmdEMMEbyStartPositionInNextHoopPosition : public CMDI::CTypedCmd<CCmdEMMEbyStartPositionInNextHoopPosition> {
public:
    ZEL_COMMAND(CCmdEMMEbyStartPositionInNextHoopPosition)

    static auto attributes()
    {
        using C = CCmdEMMEbyStartPositionInNextHoopPosition;
        return std::make_tuple(CMDI::attribute("HoopType", &C::mHoopType), CMDI::attribute("PositionX", &C::mPositionX),
            CMDI::attribute("PositionY", &C::mPositionY),
            CMDI::attribute("RequestedPositionX", &C::mRequestedPositionX),
            CMDI::attribute("RequestedPositionY", &C::mRequestedPositionY));
    }

    void doExecute() override;

    std::int32_t mHoopType = 0;
    std::string mPositionX;
    std::string mPositionY;
    std::int32_t mRequestedPositionX = 0;
    std::int32_t mRequestedPositionY = 0;
};

} // namespace EMMCmd

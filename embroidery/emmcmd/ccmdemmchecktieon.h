#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Succeeds when the design already begins with a tie-on: one of its first
// regular stitches turns back close to the start point.
class CCmdEMMCheckTieOn : public CMDI::CTypedCmd<CCmdEMMCheckTieOn> {
public:
    ZEL_COMMAND(CCmdEMMCheckTieOn)

    static auto attributes()
    {
        using C = CCmdEMMCheckTieOn;
        return std::make_tuple(CMDI::attribute("Stitches", &C::mStitches), CMDI::attribute("Distance", &C::mDistance),
            CMDI::attribute("MaxStitchLength", &C::mMaxStitchLength));
    }

    void doExecute() override;

    std::uint32_t mStitches = 0;
    std::int32_t mDistance = 0;
    std::int32_t mMaxStitchLength = 10;
};

} // namespace EMMCmd

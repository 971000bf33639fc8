#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Succeeds when the design already ends in a tie-off: a stop that needs
// none comes first, or the last stitches before the first stop turn back
// close to its target.
class CCmdEMMCheckTieOff : public CMDI::CTypedCmd<CCmdEMMCheckTieOff> {
public:
    ZEL_COMMAND(CCmdEMMCheckTieOff)

    static auto attributes()
    {
        using C = CCmdEMMCheckTieOff;
        return std::make_tuple(CMDI::attribute("Stitches", &C::mStitches), CMDI::attribute("Distance", &C::mDistance),
            CMDI::attribute("MaxStitchLength", &C::mMaxStitchLength));
    }

    void doExecute() override;

    std::uint32_t mStitches = 0;
    std::int32_t mDistance = 0;
    std::int32_t mMaxStitchLength = 10;
};

} // namespace EMMCmd

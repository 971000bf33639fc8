#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Lowers the design speed of the last stitches before the first stop to
// the lowest speed limit.
class CCmdEMMTieOffSpeed : public CMDI::CTypedCmd<CCmdEMMTieOffSpeed> {
public:
    ZEL_COMMAND(CCmdEMMTieOffSpeed)

    static auto attributes()
    {
        using C = CCmdEMMTieOffSpeed;
        return std::make_tuple(CMDI::attribute("Stitches", &C::mStitches));
    }

    void doExecute() override;

    std::uint32_t mStitches = 0;
};

} // namespace EMMCmd

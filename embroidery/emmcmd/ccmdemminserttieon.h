#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Inserts a tie-on at the start: forward from the start point twice and
// back to it twice before the first stitch.
class CCmdEMMInsertTieOn : public CMDI::CTypedCmd<CCmdEMMInsertTieOn> {
public:
    ZEL_COMMAND(CCmdEMMInsertTieOn)

    static auto attributes()
    {
        using C = CCmdEMMInsertTieOn;
        return std::make_tuple(CMDI::attribute("MaxStitchLength", &C::mMaxStitchLength));
    }

    void doExecute() override;

    std::int32_t mMaxStitchLength = 0;
};

} // namespace EMMCmd

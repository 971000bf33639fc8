#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Inserts a tie-off before the first stop: back along the last stitches
// and forward again, at the lowest speed.
class CCmdEMMInsertTieOff : public CMDI::CTypedCmd<CCmdEMMInsertTieOff> {
public:
    ZEL_COMMAND(CCmdEMMInsertTieOff)

    static auto attributes()
    {
        using C = CCmdEMMInsertTieOff;
        return std::make_tuple(CMDI::attribute("MaxStitchLength", &C::mMaxStitchLength));
    }

    void doExecute() override;

    std::int32_t mMaxStitchLength = 0;
};

} // namespace EMMCmd

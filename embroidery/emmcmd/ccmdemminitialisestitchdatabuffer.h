#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Empties (0), loads (1) or advances (2) the design driver's item queue.
class CCmdEMMInitialiseStitchDataBuffer : public CMDI::CTypedCmd<CCmdEMMInitialiseStitchDataBuffer> {
public:
    ZEL_COMMAND(CCmdEMMInitialiseStitchDataBuffer)

    static auto attributes()
    {
        using C = CCmdEMMInitialiseStitchDataBuffer;
        return std::make_tuple(CMDI::attribute("Setting", &C::mSetting));
    }

    void doExecute() override;

    std::int32_t mSetting = 0;
};

} // namespace EMMCmd

#pragma once

#include <cstdint>

#include "frame/btit/cmsgbtitperformancetest.h"
#include "messaging/cmdi/ctypedcmd.h"

namespace BTIT {

// Starts the snowflake drawing of the basic-types test at its resolution.
class CCmdBTITPerformancetest : public CMDI::CTypedCmd<CCmdBTITPerformancetest> {
public:
    ZEL_COMMAND(CCmdBTITPerformancetest)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Resolution", &CCmdBTITPerformancetest::mResolution));
    }

    void doExecute() override;

    std::int32_t mResolution = 0;

private:
    CMsgBTITPerformancetest::Sender mSender;
};

} // namespace BTIT

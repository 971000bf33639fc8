/*
 * Carries a requested run mode and sub mode as two numbers, which attributes() offers by name and
 * traceSend writes as mode text.
 */
#pragma once

#include "machine/maci/cmodemessagetrace.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// A request to change the system mode, taken by the mode controller.
class CMsgMACChangeSystemMode : public MSGI::CTypedMessage<CMsgMACChangeSystemMode> {
public:
    ZEL_MESSAGE(CMsgMACChangeSystemMode)
    static constexpr std::uint16_t kPoolSize = 32;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("RunMode", &CMsgMACChangeSystemMode::mRunMode),
            MSGI::attribute("SubMode", &CMsgMACChangeSystemMode::mSubMode));
    }

    void traceSend(TCSI::CTraceArea& area) override { traceModeMessage(*this, mRunMode, mSubMode, area); }

    // A default-made message holds (0, 0), which differs from (10, 216), the pair that stands for
    // no mode.
    std::int32_t mRunMode = 0;
    std::int32_t mSubMode = 0;
};

} // namespace MACI

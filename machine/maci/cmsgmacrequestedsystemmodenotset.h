#pragma once

#include "machine/maci/cmodemessagetrace.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// The mode controller's refusal of a request: the requested mode, (10, 216)
// when the request named no mode.
class CMsgMACRequestedSystemModeNotSet : public MSGI::CTypedMessage<CMsgMACRequestedSystemModeNotSet> {
public:
    ZEL_MESSAGE(CMsgMACRequestedSystemModeNotSet)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("RunMode", &CMsgMACRequestedSystemModeNotSet::mRunMode),
            MSGI::attribute("SubMode", &CMsgMACRequestedSystemModeNotSet::mSubMode));
    }

    void traceSend(TCSI::CTraceArea& area) override { traceModeMessage(*this, mRunMode, mSubMode, area); }

    std::int32_t mRunMode = 0;
    std::int32_t mSubMode = 0;
};

} // namespace MACI

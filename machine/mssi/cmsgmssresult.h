#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MSSI {

// The answer to a CMsgMSSSet: Id its sequence number, State one of EMSSState.
class CMsgMSSResult : public MSGI::CTypedMessage<CMsgMSSResult> {
public:
    ZEL_MESSAGE(CMsgMSSResult)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("Id", &CMsgMSSResult::mId, false), MSGI::attribute("State", &CMsgMSSResult::mState, false));
    }

    // "<seq> >>> <sender>:  CMsgMSSResult Id=<id> State=<name>".
    void traceSend(TCSI::CTraceArea& area) override;

    std::int32_t mId = 0;
    std::int32_t mState = 0;
};

} // namespace MSSI

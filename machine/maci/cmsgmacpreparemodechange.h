#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "machine/maci/cmodemessagetrace.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// The system mode about to be entered. It holds the prepare-mode-change
// step open until it is destroyed; a receiver that needs longer takes a
// reference of its own from getToken.
class CMsgMACPrepareModeChange : public MSGI::CTypedMessage<CMsgMACPrepareModeChange> {
public:
    ZEL_MESSAGE(CMsgMACPrepareModeChange)
    static constexpr std::uint16_t kPoolSize = 8;

    CMsgMACPrepareModeChange() = default;
    CMsgMACPrepareModeChange(std::int32_t runMode, std::int32_t subMode, SYMI::CConfirmationTokenPtr token)
        : mRunMode(runMode)
        , mSubMode(subMode)
        , mToken(std::move(token))
    {
    }

    // The token is not serialised.
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("RunMode", &CMsgMACPrepareModeChange::mRunMode),
            MSGI::attribute("SubMode", &CMsgMACPrepareModeChange::mSubMode));
    }

    void traceSend(TCSI::CTraceArea& area) override { traceModeMessage(*this, mRunMode, mSubMode, area); }

    // A new reference to the step's token, or none.
    SYMI::CConfirmationTokenPtr getToken() const { return mToken; }

    std::int32_t mRunMode = 0;
    std::int32_t mSubMode = 0;

private:
    SYMI::CConfirmationTokenPtr mToken;
};

} // namespace MACI

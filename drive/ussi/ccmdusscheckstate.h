/*
 * Compares the wanted Active value with the security's reported state, once through the stored
 * last state and once through each message handed to matches. The waiting itself is left to the
 * base class.
 */
#pragma once

#include "drive/umsi/cumscheckcmd.h"
#include "drive/ussi/cmsgussstate.h"

namespace USSI {

// Waits until the upper-shaft security reports Active.
class CCmdUSSCheckState : public UMSI::CUMSCheckCmd<CCmdUSSCheckState, CMsgUSSState, true> {
public:
    ZEL_COMMAND(CCmdUSSCheckState)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdUSSCheckState::mTimeoutMs),
            CMDI::attribute("Active", &CCmdUSSCheckState::mActive));
    }

    bool isExpected() const { return CMsgUSSState::getLastActive() == mActive; }
    bool matches(const CMsgUSSState& message) const { return message.mActive == mActive; }

    std::int32_t mTimeoutMs = 0;
    bool mActive = false;
};

} // namespace USSI

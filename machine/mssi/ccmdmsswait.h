#pragma once

#include "machine/mssi/cmsscontextcmd.h"

#include <cstdint>

namespace MSSI {

// Fails as soon as the speed requests leave (InRange true) or enter
// (InRange false) State or Value; a positive TimeoutMs makes it succeed at
// expiry, a negative one watches without limit, 0 tests once and, when the
// condition holds, runs until it is cancelled.
class CCmdMSSWait : public CMSSContextCmd<CCmdMSSWait> {
public:
    ZEL_COMMAND(CCmdMSSWait)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("State", &CCmdMSSWait::mState),
            CMDI::attribute("Value", &CCmdMSSWait::mValue),
            CMDI::optionalAttribute("InRange", &CCmdMSSWait::mInRange, true),
            CMDI::attribute("TimeoutMs", &CCmdMSSWait::mTimeoutMs));
    }

    void doExecute() override;
    void onSet(std::int32_t state, std::uint32_t value, std::uint32_t id) override;
    void onExpired() { notifySuccessful(); }

    std::int32_t mState = 0;
    std::int32_t mValue = -1;
    bool mInRange = true;
    std::int32_t mTimeoutMs = 0;

private:
    bool holds(std::int32_t state, std::uint32_t value) const;
};

} // namespace MSSI

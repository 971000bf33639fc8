#pragma once

#include "machine/mssi/cmsscontextcmd.h"

#include <cstdint>

namespace MSSI {

// Waits for a speed request of State (and of Value unless it is negative):
// at once when the last one is; else TimeoutMs 0 fails at once, positive
// limits the wait, negative waits without limit.
class CCmdMSSGet : public CMSSContextCmd<CCmdMSSGet> {
public:
    ZEL_COMMAND(CCmdMSSGet)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("State", &CCmdMSSGet::mState),
            CMDI::attribute("Value", &CCmdMSSGet::mValue), CMDI::attribute("TimeoutMs", &CCmdMSSGet::mTimeoutMs));
    }

    void doExecute() override;
    void onSet(std::int32_t state, std::uint32_t value, std::uint32_t id) override;
    void onExpired() { notifyFailed(); }

    std::int32_t mState = 0;
    std::int32_t mValue = -1;
    std::int32_t mTimeoutMs = 0;

private:
    bool matches(std::int32_t state, std::uint32_t value) const;
};

} // namespace MSSI

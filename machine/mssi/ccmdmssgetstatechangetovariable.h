#pragma once

#include "machine/mssi/cmsscontextcmd.h"

#include <cstdint>
#include <string>

namespace MSSI {

// Waits for a speed request of another state than the last one and writes
// its state and sequence number into the session variables named by State
// and Id. TimeoutMs 0 fails at once; positive limits the wait.
class CCmdMSSGetStateChangeToVariable : public CMSSContextCmd<CCmdMSSGetStateChangeToVariable> {
public:
    ZEL_COMMAND(CCmdMSSGetStateChangeToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("State", &CCmdMSSGetStateChangeToVariable::mState),
            CMDI::attribute("Id", &CCmdMSSGetStateChangeToVariable::mId),
            CMDI::attribute("TimeoutMs", &CCmdMSSGetStateChangeToVariable::mTimeoutMs));
    }

    void doExecute() override;
    void onSet(std::int32_t state, std::uint32_t value, std::uint32_t id) override;
    void onExpired() { notifyFailed(); }

    std::string mState;
    std::string mId;
    std::int32_t mTimeoutMs = 0;

private:
    std::int32_t mRemembered = 0;
};

} // namespace MSSI

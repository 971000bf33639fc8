#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace CMDI {

// Waits TimeoutMs milliseconds and succeeds; 0 succeeds at once, a negative
// time fails at once.
class CCmdWait : public CTypedCmd<CCmdWait> {
public:
    ZEL_COMMAND(CCmdWait)

    static auto attributes() { return std::make_tuple(attribute("TimeoutMs", &CCmdWait::mTimeoutMs)); }

    void doExecute() override;
    void onTimeout() override { notifySuccessful(); }

    std::int32_t mTimeoutMs = 0;
};

} // namespace CMDI

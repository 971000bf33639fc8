#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace MSSI {

// Answers the last speed request the session received with State.
class CCmdMSSResult : public CMDI::CTypedCmd<CCmdMSSResult> {
public:
    ZEL_COMMAND(CCmdMSSResult)

    static auto attributes() { return std::make_tuple(CMDI::attribute("State", &CCmdMSSResult::mState)); }

    void doExecute() override;

    std::int32_t mState = 0;
};

} // namespace MSSI

#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace USCI {

// ControlType 0 or more creates that control for the session's thread, a
// negative one releases the session's control.
class CCmdUSCGetControl : public CMDI::CTypedCmd<CCmdUSCGetControl> {
public:
    ZEL_COMMAND(CCmdUSCGetControl)
    static auto attributes()
    {
        return std::make_tuple(CMDI::optionalAttribute("ControlType", &CCmdUSCGetControl::mControlType, 1));
    }
    void doExecute() override;

    std::int32_t mControlType = 1;
};

} // namespace USCI

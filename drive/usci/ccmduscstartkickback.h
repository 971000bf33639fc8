#pragma once

#include "messaging/cmdi/ctypedcmd.h"

namespace USCI {

// Starts a kickback of the session's control; does not wait for it.
class CCmdUSCStartKickback : public CMDI::CTypedCmd<CCmdUSCStartKickback> {
public:
    ZEL_COMMAND(CCmdUSCStartKickback)
    void doExecute() override;
};

} // namespace USCI

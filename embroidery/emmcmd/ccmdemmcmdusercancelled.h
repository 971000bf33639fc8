#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Reports the hoop move as cancelled by the user (moving status 2).
class CCmdEMMCmdUserCancelled : public CMDI::CTypedCmd<CCmdEMMCmdUserCancelled> {
public:
    ZEL_COMMAND(CCmdEMMCmdUserCancelled)

    void doExecute() override;
};

} // namespace EMMCmd

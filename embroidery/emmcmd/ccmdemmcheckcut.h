#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Succeeds when the queue holds an item that is not a regular stitch.
class CCmdEMMCheckCut : public CMDI::CTypedCmd<CCmdEMMCheckCut> {
public:
    ZEL_COMMAND(CCmdEMMCheckCut)

    void doExecute() override;
};

} // namespace EMMCmd

#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Succeeds while the design driver holds stitches.
class CCmdEMMDesignLoaded : public CMDI::CTypedCmd<CCmdEMMDesignLoaded> {
public:
    ZEL_COMMAND(CCmdEMMDesignLoaded)

    void doExecute() override;
};

} // namespace EMMCmd

#pragma once

#include "messaging/cmdi/ctypedcmd.h"

namespace EBYI {

// Has the module hoop publish a status of no hoop, finished, at (0, 0);
// fails without a module hoop.
class CCmdEBYClearHoopStatus : public CMDI::CTypedCmd<CCmdEBYClearHoopStatus> {
public:
    ZEL_COMMAND(CCmdEBYClearHoopStatus)

    void doExecute() override;
};

} // namespace EBYI

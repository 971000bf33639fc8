#pragma once

#include "embroidery/ebyi/cmsgebystitchingstatus.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// Publishes the stitching status of the loaded design.
class CCmdEMMStitchingStatus : public CMDI::CTypedCmd<CCmdEMMStitchingStatus>,
                               public EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusSender {
public:
    ZEL_COMMAND(CCmdEMMStitchingStatus)

    void doExecute() override;
};

} // namespace EMMCmd

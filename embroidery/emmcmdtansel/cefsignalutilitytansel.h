#pragma once

#include "embroidery/emmcmd/cefsignalutility.h"

namespace EMMCmdTansel {

// The first generation's release and stop angles: the start and the end of
// the move-enabled window of the fabric thickness, the end less the
// stop-angle reduction; 0 without window data.
class CEfSignalUtilityTansel : public EMMCmd::CEfSignalUtility {
public:
    std::int32_t getMoveEnabledStart() override;
    std::int32_t getMoveEnabledEnd() override;
};

} // namespace EMMCmdTansel

#pragma once

#include "frame/symi/erunmodes.h"

namespace AUCI {

// Through it an automatic-update component proposes the start mode.
class IAUCPreferredModeCB {
public:
    virtual ~IAUCPreferredModeCB() = default;
    virtual void onPreferredMode(bool hasPreference, SYMI::ESYMISubModes subMode, SYMI::ERunModes runMode) = 0;
};

} // namespace AUCI

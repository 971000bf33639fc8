#pragma once

#include "messaging/cmdi/ctypedcmd.h"

namespace EMMCmdNG {

// Checks of the module model; they send nothing and end at once.

// A design driver is installed and the attached hoop allows calibration, or
// it is a hoop to check and the last axis-sensor query found X active.
class CCmdEMMCalibrationWithHoopAllowed : public CMDI::CTypedCmd<CCmdEMMCalibrationWithHoopAllowed> {
public:
    ZEL_COMMAND(CCmdEMMCalibrationWithHoopAllowed)
    void doExecute() override;
};

class CCmdEMMHoopStateHasChanged : public CMDI::CTypedCmd<CCmdEMMHoopStateHasChanged> {
public:
    ZEL_COMMAND(CCmdEMMHoopStateHasChanged)
    void doExecute() override;
};

class CCmdEMMModuleInHoopExchangePosition : public CMDI::CTypedCmd<CCmdEMMModuleInHoopExchangePosition> {
public:
    ZEL_COMMAND(CCmdEMMModuleInHoopExchangePosition)
    void doExecute() override;
};

// A module hoop is installed.
class CCmdEMMMoveModuleWithHoopAttached : public CMDI::CTypedCmd<CCmdEMMMoveModuleWithHoopAttached> {
public:
    ZEL_COMMAND(CCmdEMMMoveModuleWithHoopAttached)
    void doExecute() override;
};

} // namespace EMMCmdNG

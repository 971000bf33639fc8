#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace UMSCmd {

// Records one calibration point in the session variables Name + "_refspeed"
// (RefSpeed), Name + "_realspeed" (the measured speed) and Name + "_dac"
// (the regulation value the calibration gives for RefSpeed).
class CCmdUMSCalibrationGetSpeed : public CMDI::CTypedCmd<CCmdUMSCalibrationGetSpeed> {
public:
    ZEL_COMMAND(CCmdUMSCalibrationGetSpeed)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdUMSCalibrationGetSpeed::mName),
            CMDI::attribute("RefSpeed", &CCmdUMSCalibrationGetSpeed::mRefSpeed));
    }

    void doExecute() override;

    std::string mName;
    std::int32_t mRefSpeed = 0;
};

} // namespace UMSCmd

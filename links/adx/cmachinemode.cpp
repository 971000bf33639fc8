#include "links/adx/cmachinemode.h"

#include "frame/symi/erunmodes.h"
#include "links/adx/adxrecord.h"

namespace ADX {

const char* CMachineMode::modeName(int runMode)
{
    // The PC tool knows the modes up to the stitch regulator.
    if (runMode < 0 || runMode > static_cast<int>(SYMI::ERunModes::StitchRegulator))
        return "Unknown";
    return SYMI::getRunModeName(static_cast<SYMI::ERunModes>(runMode));
}

void CMachineMode::writeRecord(std::string& out)
{
    out.clear();
    const std::size_t record = openRecord(out, "MachineMode");
    appendElement(out, "Mode", modeName(mRunMode));
    appendElement(out, "EbyRunningAllowed", mEbyRunningAllowed ? "true" : "false");
    closeRecord(out, record);
}

} // namespace ADX

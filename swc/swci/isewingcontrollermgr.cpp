/*
 * Holds the one manager instance and sorts pairs of run mode and sub mode by fixed number lists.
 * The classifications depend on their arguments alone. They are not exclusive: run mode 0 with sub
 * mode 178 is idle, silent and working at once.
 */
#include "swc/swci/isewingcontrollermgr.h"

#include "frame/sym/csubsysteminstance.h"

#include <algorithm>
#include <initializer_list>

namespace SWCI {

namespace {

    // constinit rules out dynamic initialization, so the holder is ready before other static
    // objects are constructed.
    constinit SYM::CSubSystemInstance<ISewingControllerMGR> gInstance;

    bool isOneOf(std::int32_t value, std::initializer_list<std::int32_t> values)
    {
        return std::find(values.begin(), values.end(), value) != values.end();
    }

    // Sewing, service, setup, production test and stitch regulator sew.
    bool isSewingRunMode(std::int32_t runMode) { return isOneOf(runMode, { 0, 2, 3, 4, 6 }); }

} // namespace

void ISewingControllerMGR::setInstance(ISewingControllerMGR* instance) { gInstance.set(instance); }

ISewingControllerMGR* ISewingControllerMGR::getInstance() { return gInstance.get(); }

void ISewingControllerMGR::clearInstance(ISewingControllerMGR* instance) { gInstance.clear(instance); }

bool ISewingControllerMGR::isIdleSewingMode(std::int32_t runMode, std::int32_t subMode)
{
    // The sub mode matters for run mode 3 alone: 3 with 110 is not idle, 6 with 110 is.
    return runMode == 0 || runMode == 6 || (runMode == 3 && !isOneOf(subMode, { 110, 170, 188 }));
}

bool ISewingControllerMGR::isButtonholeCalibrationMode(std::int32_t runMode, std::int32_t subMode)
{
    return runMode == 3 && subMode == 110;
}

bool ISewingControllerMGR::isSilentSewingMode(std::int32_t runMode, std::int32_t subMode)
{
    // The list names the exceptions, so a sub mode unknown here counts as silent.
    return isSewingRunMode(runMode)
        && !isOneOf(subMode, { 0, 1, 5, 6, 108, 109, 110, 116, 117, 119, 131, 132, 164, 170, 187, 188, 189 });
}

bool ISewingControllerMGR::isWorkingSewingMode(std::int32_t runMode, std::int32_t subMode)
{
    if (!isSewingRunMode(runMode))
        return false;
    if (isOneOf(subMode, { 5, 6, 108, 109, 116, 117, 119, 131, 132, 164, 178, 179, 181, 189, 214 }))
        return true;
    // Sub modes 0 and 1 depend on the run mode: 0 with 1 works, 2 with 1 does not.
    return isOneOf(subMode, { 0, 1 }) && isOneOf(runMode, { 0, 3, 6 });
}

} // namespace SWCI

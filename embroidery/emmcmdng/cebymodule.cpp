#include "embroidery/emmcmdng/cebymodule.h"

#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cstdlib>
#include <utility>

namespace EMMCmdNG {

namespace {

    using EMMCmd::CDriveSpeedParameters;

    std::int32_t nudge(std::int32_t value, std::int32_t maximum)
    {
        if (value < 0)
            return value + 1;
        if (value > maximum)
            return value - 1;
        return value;
    }

    constexpr const char* kErrorTexts[] = {
        "ERR_RAMPCHK_SHIFT_TOO_SMALL: Selected movement was too small",
        "ERR_RAMPCHK_RAMP_TOO_FAST: Ramp was too fast",
        "ERR_ENCODER_DEVIATION: Measured values do not correspond with the target values",
        "ERR_ENCODER_NOT_STABLE: Encoder count is not stable",
        "ERR_ENCODER_NO_SIG: No signal detected during encoder test",
        "ERR_CAL_ERROR: Calibration position not reached",
        "ERR_NO_Y_AXIS: No Y-arm connected",
        "ERR_PARKING_POS: Module in park position",
        "ERR_MOVE_TIMEOUT: Module could not move in estimated time",
        "ERR_BREAK_EF_SIG: Movement stopped caused by falling edge of EF-control signal",
        "ERR_EEPROM_VERIFY_FAILED: EEPROM verify failed",
        "ERR_EEPROM_INIT_DONE: EEPROM was not initialized; the initialization was done now (first start)",
        "ERR_CAL_TIMEOUT: Timeout for calibration",
        "ERR_POS_OUT_OF_RANGE: Received coordinates are out of range",
        "ERR_CMD_PENDING: Command pending, module is busy",
        "ERR_ILLEGAL_SECTOR: Unsupported sector received",
        "ERR_NOT_CALIBRATED: Module not calibrated; function is only supported after calibration",
        "ERR_NO_CMD_PENDING: Stop command received, but no command is in execution",
        "ERR_PARAMETER_EXPECTED: Parameter expected",
        "ERR_ILLEGAL_CHECKSUM: Illegal checksum",
    };
    constexpr std::int32_t kFirstErrorCode = 1000;

} // namespace

CEbyModule& CEbyModule::getInstance()
{
    static CEbyModule module;
    return module;
}

void CEbyModule::describe(SERI::ISerContext& sink)
{
    const std::pair<const char*, std::int32_t*> values[]
        = { { "MaxModuleCoordX", &mMaxModuleCoordX }, { "MaxModuleCoordY", &mMaxModuleCoordY },
              { "ModuleExchangePosX", &mModuleExchangePosX }, { "ModuleExchangePosY", &mModuleExchangePosY } };
    for (const auto& [name, member] : values) {
        SERI::CSimpleAttribute<std::int32_t> attribute(name, member);
        sink.addSimpleAttribute(attribute);
    }
}

std::int32_t CEbyModule::toModuleX(std::int32_t x) const
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr)
        return 0;
    const std::int32_t needle = CDriveSpeedParameters::readInt(PARI::EBY_NEEDLE_OFFSET_X, 0);
    return nudge(hoop->getStartPointX() + mModuleExchangePosX - (x + needle), mMaxModuleCoordX);
}

std::int32_t CEbyModule::toModuleY(std::int32_t y) const
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr)
        return 0;
    const std::int32_t needle = CDriveSpeedParameters::readInt(PARI::EBY_NEEDLE_OFFSET_Y, 0);
    return nudge(hoop->getStartPointY() + mModuleExchangePosY - (y + needle), mMaxModuleCoordY);
}

std::int32_t CEbyModule::getMachineX() const
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr)
        return 0;
    return hoop->getStartPointX() + mModuleExchangePosX
        + CDriveSpeedParameters::getInstance().getModuleCorrectionOffsetX() - mCurrentX.load();
}

std::int32_t CEbyModule::getMachineY() const
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr)
        return 0;
    return hoop->getStartPointY() + mModuleExchangePosY
        + CDriveSpeedParameters::getInstance().getModuleCorrectionOffsetY() - mCurrentY.load();
}

bool CEbyModule::isOffsetXAllowed(std::int32_t offset) const
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr)
        return false;
    // Wide: the offset may come from a script.
    const std::int64_t wide = offset;
    return toModuleX(0) + wide <= mMaxModuleCoordX && toModuleX(2 * hoop->getHoopCentreX()) + wide >= 0;
}

bool CEbyModule::isOffsetYAllowed(std::int32_t offset) const
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr)
        return false;
    const std::int64_t wide = offset;
    return toModuleY(0) + wide <= mMaxModuleCoordY && toModuleY(2 * hoop->getHoopCentreY()) + wide >= 0;
}

bool CEbyModule::isInExchangePosition() const
{
    return std::abs(mCurrentX.load() - mModuleExchangePosX) <= 1
        && std::abs(mCurrentY.load() - mModuleExchangePosY) <= 1;
}

const char* CEbyModule::getModuleErrorText(std::int32_t code)
{
    if (code >= kFirstErrorCode && code < kFirstErrorCode + static_cast<std::int32_t>(std::size(kErrorTexts)))
        return kErrorTexts[code - kFirstErrorCode];
    if (code == 0xFFFF)
        return "ERR_UNDEF: Undefined error";
    return "Error code missing";
}

void CEbyModule::traceModuleError(std::int32_t code) const
{
    if (code != 0)
        traceText(TCSI::eTraceError, getModuleErrorText(code));
}

} // namespace EMMCmdNG

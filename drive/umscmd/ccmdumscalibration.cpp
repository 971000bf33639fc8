#include "drive/umscmd/ccmdumscalibration55rpm.h"
#include "drive/umscmd/ccmdumscalibrationcalculate.h"
#include "drive/umscmd/ccmdumscalibrationgetspeed.h"

#include "frame/bti/numerichelpers.h"
#include "messaging/cmdi/ccmdsession.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tracetypes.h"

#include <utility>

namespace UMSCmd {

namespace {

    // The parameter's current value; an error trace of the command when it
    // has none.
    bool readParameter(CMDI::ICmd& command, PARI::PARAM_ID id, const char* name, std::int32_t& value)
    {
        if (PARI::getIntParameterValue(id, value))
            return true;
        command.trace(std::string("Parameter: ") + name + " has no value", TCSI::eTraceError);
        return false;
    }

    bool readVariable(CMDI::ICmd& command, const std::string& name, std::int32_t& value)
    {
        CMDI::CCmdSession::CVariableContext* variables = command.getSession()->getVariableContext(false);
        if (variables != nullptr && variables->getVariableAsInt(name, value))
            return true;
        command.trace("Variable: " + name + " not defined!", TCSI::eTraceError);
        return false;
    }

    bool readDivisor(CMDI::ICmd& command, std::int32_t& divisor)
    {
        if (!readParameter(command, PARI::SRC_CALIBRATION_SPEED_DIVISOR, "SRC_CALIBRATION_SPEED_DIVISOR", divisor))
            return false;
        if (divisor != 0)
            return true;
        command.trace("SRC_CALIBRATION_SPEED_DIVISOR is 0", TCSI::eTraceError);
        return false;
    }

} // namespace

void CCmdUMSCalibration55rpm::doExecute()
{
    std::int32_t value = 0;
    if (!readParameter(*this, PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, "SRC_CALIBRATION_SPEED_55RPM_VALUE", value)) {
        notifyFailed();
        return;
    }
    sendInt(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, BTI::addSaturated(value, mIncrement));
    notifySuccessful();
}

void CCmdUMSCalibrationGetSpeed::doExecute()
{
    std::int32_t realSpeed = 0;
    std::int32_t offset = 0;
    std::int32_t factor = 0;
    std::int32_t divisor = 0;
    if (!readParameter(*this, PARI::ZEL_CURRENT_SPEED, "ZEL_CURRENT_SPEED", realSpeed)
        || !readParameter(*this, PARI::SRC_CALIBRATION_SPEED_OFFSET, "SRC_CALIBRATION_SPEED_OFFSET", offset)
        || !readParameter(*this, PARI::SRC_CALIBRATION_SPEED_FACTOR, "SRC_CALIBRATION_SPEED_FACTOR", factor)
        || !readDivisor(*this, divisor)) {
        notifyFailed();
        return;
    }
    const std::int64_t dac
        = (static_cast<std::int64_t>(offset) + (static_cast<std::int64_t>(mRefSpeed) - 100) * factor) / divisor;
    CMDI::CCmdSession::CVariableContext& variables = *getSession()->getVariableContext(true);
    variables.setVariable(mName + "_refspeed", mRefSpeed);
    variables.setVariable(mName + "_realspeed", realSpeed);
    variables.setVariable(mName + "_dac", static_cast<double>(dac));
    notifySuccessful();
}

bool CCmdUMSCalibrationCalculate::calculate(
    std::int32_t dac1, std::int32_t speed1, std::int32_t dac2, std::int32_t speed2, std::int32_t divisor, CLine& line)
{
    if (dac1 == dac2 || speed1 == speed2)
        return false;
    if (speed2 < speed1) {
        std::swap(dac1, dac2);
        std::swap(speed1, speed2);
    }
    // Wide intermediates: the products of a value and the divisor leave 32 bits.
    const std::int64_t factor = (static_cast<std::int64_t>(dac2) - dac1) * divisor / (speed2 - speed1);
    const std::int64_t offset = static_cast<std::int64_t>(dac2) * divisor - factor * (speed2 - 100);
    line.factor = static_cast<std::int32_t>(factor);
    line.offset = static_cast<std::int32_t>(offset);
    return true;
}

void CCmdUMSCalibrationCalculate::doExecute()
{
    std::int32_t dac1 = 0;
    std::int32_t dac2 = 0;
    std::int32_t speed1 = 0;
    std::int32_t speed2 = 0;
    std::int32_t divisor = 0;
    CLine line;
    if (!readVariable(*this, mName1 + "_dac", dac1) || !readVariable(*this, mName2 + "_dac", dac2)
        || !readVariable(*this, mName1 + "_realspeed", speed1) || !readVariable(*this, mName2 + "_realspeed", speed2)
        || !readDivisor(*this, divisor)) {
        notifyFailed();
        return;
    }
    if (!calculate(dac1, speed1, dac2, speed2, divisor, line)) {
        trace("Calibration points " + mName1 + " and " + mName2 + " make no line", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    sendInt(PARI::SRC_CALIBRATION_SPEED_FACTOR, line.factor);
    sendInt(PARI::SRC_CALIBRATION_SPEED_OFFSET, line.offset);
    notifySuccessful();
}

} // namespace UMSCmd

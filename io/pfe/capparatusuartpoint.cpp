/*
 * Plays a force gauge on an emulated serial line. enable starts a cyclic timer; each timer message
 * works out one reading, formats it as a text line and sends it through answer, provided the
 * operands found by resolveOperands say the gauge is connected. In mode 0 the reading follows the
 * stepper position through computeForce, in mode 1 the setpoint.
 */
#include "io/pfe/capparatusuartpoint.h"

#include "io/pfe/pfetrace.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"

#include <cmath>
#include <cstdio>

namespace PFE {

namespace {

    // Gives 0.0 when the parameter is unknown, has no value in LAYER_TEMP or is not numeric.
    double latestParameter(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        if (!parameter.hasValue())
            return 0.0;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        return value != nullptr && value->isNumeric() ? value->getDouble() : 0.0;
    }

} // namespace

// Null for a role the network leaves out, so these pointers must be tested before use: without
// Connected or Simulationmode, onMessage sends nothing.
CExpression* CApparatusUartPoint::optionalOperand(const char* role)
{
    // The gauge works with what the network gives it.
    return getExpressions().count(role) != 0 ? useOperand(role) : nullptr;
}

void CApparatusUartPoint::resolveOperands()
{
    CUartOutputPoint::resolveOperands();
    mSetpoint = optionalOperand("Setpoint");
    mConnected = optionalOperand("Connected");
    mSimulationMode = optionalOperand("Simulationmode");
}

bool CApparatusUartPoint::enable()
{
    std::lock_guard<std::mutex> guard(mTimerLock);
    // A repeated enable must not start the timer twice; mPart is enabled each time.
    if (!mTimerRunning) {
        mTimerRunning = true;
        // trunc(1 / rate) ms is 0: every tick of the message timer.
        startTimerCyclic(static_cast<std::uint32_t>(std::trunc(1.0 / mRate)));
    }
    return mPart.enable();
}

bool CApparatusUartPoint::disable()
{
    std::lock_guard<std::mutex> guard(mTimerLock);
    if (mTimerRunning) {
        stopTimer();
        mTimerRunning = false;
    }
    return resetBuffers();
}

std::string CApparatusUartPoint::formatReading(float reading)
{
    char text[64];
    // The plus is written by hand and the minus comes from the number, so both forms are equally
    // wide: 12.5 gives "+00012.5 g" and -12.5 gives "-00012.5 g".
    std::snprintf(text, sizeof text, reading >= 0.0F ? "+%07.1f g\r\n" : "%08.1f g\r\n", static_cast<double>(reading));
    return text;
}

void CApparatusUartPoint::sendReading(float reading) { answer(formatReading(reading)); }

double CApparatusUartPoint::computeForce(double position)
{
    const auto configuration = TTAI::CMsgTTAApparatusConfigurationChanged::getLastConfiguration();
    if (configuration.get() == nullptr) {
        traceText(TCSI::eTraceError, "CApparatusUartPoint: no fine adjustment is possible!");
        return -1.0;
    }
    const float lower = configuration->getLowerTensionWeight();
    const float higher = configuration->getHigherTensionWeight();
    const double p1 = latestParameter(kLowerPointParameter);
    const double p2 = latestParameter(kHigherPointParameter);
    // The line runs through (p1, lower) and (p2, higher). With weights 50 and 250 at positions
    // 1000 and 3000, position 2000 gives 50 + 200 / 2000 * 1000 = 150.
    return lower + (higher - lower) / (p2 - p1) * (position - p1);
}

void CApparatusUartPoint::onMessage(const MSGI::CMsgTimer&)
{
    // The negated comparison makes a NaN count as not connected too.
    if (mConnected == nullptr || !(mConnected->getValue() > 0.0) || mSimulationMode == nullptr)
        return;
    const std::int32_t mode = truncateToLong(mSimulationMode->getValue());
    if (mode == 0) {
        double position = -1.0;
        const auto state = TTAI::CMsgTTAStepperStateChanged::getLastStepperState();
        if (state.get() != nullptr && state->hasPositionSteps())
            position = *state->getPositionSteps();
        const double force = computeForce(position);
        const double noise = mNoise.next() * std::pow(2.0, -15) - 0.5;
        const double ripple = std::sin(mPhase * 3.14159265 / 180.0);
        // At a rate of 10 this subtracts trunc(-1.2) = -1, so the phase moves on by one degree per
        // tick and wraps at 360.
        mPhase = static_cast<std::int32_t>((mPhase - std::trunc(-360.0 / (mRate * 30.0))));
        mPhase %= 360;
        // The ripple grows with whole hundreds of force: 250 swings by 20 either way, 50 not at
        // all.
        const auto reading = static_cast<float>(
            force + ripple * (std::trunc(force / 100.0) * 10.0) + force * 0.15000000596046448 * noise);
        sendReading(reading);
    } else if (mode == 1) {
        if (mSetpoint != nullptr) {
            const double setpoint = mSetpoint->getValue();
            // The offset is worked out again only when the setpoint changes: 100 gives -20 and so
            // a reading of 80.
            if (setpoint != mLastSetpoint) {
                mLastSetpoint = setpoint;
                mOffset = setpoint * -0.20000000298023224;
            }
        }
        mLastOutput = mLastSetpoint + mOffset;
        sendReading(static_cast<float>(mLastOutput));
    }
}

} // namespace PFE

/*
 * Turns the mean motor current of a period and the measured speed into a power value. addSample()
 * fills a sum and a count, and the timer's evaluate() uses and clears them, so samples count for
 * one period only.
 */
#include "drive/ums/cpowerevaluator.h"

#include "drive/ums/umstrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cmath>

namespace UMS {

CPowerEvaluator::CPowerEvaluator()
    : mPowerObservable("Power", getTraceArea(), 0.0F)
{
}

void CPowerEvaluator::start()
{
    mSum = 0;
    // Lets the first evaluation run even without samples; later periods without samples are
    // skipped and the old power stands.
    mCount = 1;
    if (isArmed())
        stopTimer();
    startTimerCyclic(kPeriodMs);
}

void CPowerEvaluator::addSample(std::int32_t milliAmperes)
{
    mSum += milliAmperes;
    ++mCount;
}

void CPowerEvaluator::evaluate()
{
    if (mCount > 0) {
        std::int32_t rpm = 0;
        if (!PARI::getIntParameterValue(PARI::ZEL_CURRENT_SPEED, rpm))
            rpm = 0;
        const auto current = static_cast<std::int32_t>(mSum / mCount);
        if (mConstantTorque == 0.0)
            mConstantTorque = 1.0;
        // With the default constants, 600 rpm and 2000 mA give 62.84 * 8.33 * 1.47 / 39.2, about
        // 19.6.
        const double power = 3.142 * 2 * rpm / 60 * mGearRatio * (current / 1000.0 - mIdleCurrent) / mConstantTorque;
        mPowerObservable.value = static_cast<float>(power);
        // Compared with the last power sent, so small changes add up until one is sent.
        if (std::fabs(power - mPower) > 0.1) {
            mPower = power;
            send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::SRC_MAIN_MOTOR_POWER, new PARI::CVariant(static_cast<float>(power)))));
        }
    }
    mSum = 0;
    mCount = 0;
}

void CPowerEvaluator::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<double> idle("IdleCurrent", &mIdleCurrent, false);
    sink.addSimpleAttribute(idle);
    SERI::CSimpleAttribute<double> torque("ConstantTorque", &mConstantTorque, false);
    sink.addSimpleAttribute(torque);
    SERI::CSimpleAttribute<double> gear("GearRatio", &mGearRatio, false);
    sink.addSimpleAttribute(gear);
}

} // namespace UMS

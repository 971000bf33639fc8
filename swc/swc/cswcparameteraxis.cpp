/*
 * Moves a device through its ZEL parameter: send() requests a new value and getActualValue() reads
 * back what was published. The two meet in mLastSent, which both compare against and which changes
 * only when send() lets a value through.
 */
#include "swc/swc/cswcparameteraxis.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "swc/swc/cswchelper.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <cmath>

namespace SWC {

CSwcParameterAxis::CSwcParameterAxis(const char* name, PARI::PARAM_ID zelParameter)
    : CSwcLogicalAxis(name)
    , mZelParameter(zelParameter)
{
}

bool CSwcParameterAxis::isAvailable() { return !PARI::getParameter(mZelParameter).isNull(); }

bool CSwcParameterAxis::getActualValue(float& value)
{
    // A missing or non-numeric published value thus leaves the caller with the last value sent,
    // next to the false.
    value = mLastSent;
    // The value itself must be a number: a PC may publish any.
    const PARI::CParameterPtr published = PARI::getParameter(mZelParameter);
    const PARI::CVariant* held = published.isNull() || !published->hasNumericValue(PARI::LAYER_TEMP)
        ? nullptr
        : published->getValue(PARI::LAYER_TEMP);
    if (held == nullptr || !held->isNumeric())
        return false;
    value = held->getFloat();
    return std::fabs(value - mLastSent) >= 0.0001F;
}

PARI::CParameterPtr CSwcParameterAxis::processorParameter(PARI::PARAM_ID id)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return {};
    PARI::CParameterPtr parameter = processor->getControlLinkParameter(id, -1, -1, -1);
    if (parameter.isNull() || !parameter->hasNumericValue(PARI::LAYER_TEMP))
        return {};
    return parameter;
}

void CSwcParameterAxis::send(float value)
{
    // Compared with the last value sent, not the last one asked for, so small steps add up: after
    // 1.000, 1.006 is dropped and 1.012 goes out.
    if (std::fabs(value - mLastSent) < 0.01F)
        return;
    if (PARI::getParameterType(mZelParameter) == PARI::LONG)
        mSender.sendInt(mZelParameter, CSWCHelper::roundHalfAwayFromZero(value));
    else
        mSender.sendFloat(mZelParameter, value);
    mLastSent = value;
}

float CSwcParameterAxis::mapLinear(float value, float fromMin, float fromMax, float toMin, float toMax)
{
    // An empty source range would divide by zero. Nothing is clamped: 15 from [0, 10] onto [20,
    // 40] gives 50.
    if (std::fabs(fromMax - fromMin) < 0.000001F)
        return toMin;
    return toMin + (value - fromMin) * (toMax - toMin) / (fromMax - fromMin);
}

} // namespace SWC

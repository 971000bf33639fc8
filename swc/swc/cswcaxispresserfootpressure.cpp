/*
 * Brings a pressure from the combination's scale onto the machine's scale and sends it through the
 * parameter axis base. doMove() decides whether a move may go out and fetches the source
 * parameter; toZelPressure() picks both ranges and maps between them. The limits are read again on
 * each call, so a range published later takes effect with the next move.
 */
#include "swc/swc/cswcaxispresserfootpressure.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>

namespace SWC {

namespace {

    // A limit that is no finite number, as a PC may publish one, counts as
    // none.
    float limitOf(const PARI::CVariant* limit, float fallback)
    {
        return limit != nullptr && limit->isNumeric() && std::isfinite(limit->getFloat()) ? limit->getFloat()
                                                                                          : fallback;
    }

} // namespace

CSwcAxisPresserFootPressure::CSwcAxisPresserFootPressure(const char* name)
    : CSwcParameterAxis(name, PARI::ZEL_PRESSER_FOOT_PRESSURE)
{
}

float CSwcAxisPresserFootPressure::toZelPressure(float value, const PARI::CParameterPtr& pressure)
{
    // Without mapping the value goes out unscaled and neither range is looked up.
    if (!isMappingActive())
        return value;
    float toMin = 0.0F;
    float toMax = 100.0F;
    const PARI::CParameterPtr zel = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE);
    if (zel.isNull()) {
        // The flag lets the trace appear once when the parameter goes missing and once when it is
        // back, not with every move.
        if (!mInvalidTraced)
            traceText(
                TCSI::eTraceInfo, "CSwcAxisPresserFootPressure: ZEL_PRESSER_FOOT_PRESSURE invalid, 0 to 100 assumed");
        mInvalidTraced = true;
    } else {
        toMin = limitOf(zel->getMinValue(), 0.0F);
        toMax = limitOf(zel->getMaxValue(), 100.0F);
        if (mInvalidTraced)
            traceText(TCSI::eTraceInfo,
                "CSwcAxisPresserFootPressure: ZEL_PRESSER_FOOT_PRESSURE valid again, " + std::to_string(toMin) + " to "
                    + std::to_string(toMax));
        mInvalidTraced = false;
    }
    // With limits 0 to 1 here and the assumed 0 to 100 there, 0.5 becomes 50.
    const float fromMin = pressure.isNull() ? 0.0F : limitOf(pressure->getMinValue(), 0.0F);
    const float fromMax = pressure.isNull() ? 1.0F : limitOf(pressure->getMaxValue(), 1.0F);
    return mapLinear(value, fromMin, fromMax, toMin, toMax);
}

void CSwcAxisPresserFootPressure::doMove(float aValue)
{
    if (!isAvailable() || !areMovesEnabled())
        return;
    const PARI::CParameterPtr pressure = processorParameter(PARI::SEW_PRESSER_FOOT_PRESSURE);
    if (pressure.isNull())
        return;
    send(toZelPressure(aValue, pressure));
}

} // namespace SWC

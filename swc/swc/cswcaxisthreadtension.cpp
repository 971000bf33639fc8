/*
 * Works out the thread tension in two stages and sends it through the parameter axis base.
 * doMove() applies offset and emphasis to the stored tension value, then toZelTension() adds the
 * user's and the combination's offsets and fits the sum to the machine. doMove(float) bypasses
 * both stages.
 */
#include "swc/swc/cswcaxisthreadtension.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace SWC {

namespace {

    // A value that is not a finite number, as a PC may publish one, counts
    // as none.
    float finiteOr0(float value) { return std::isfinite(value) ? value : 0.0F; }

    // A missing parameter or one without a number in this layer adds nothing to the sum.
    float valueOf(const PARI::CParameterPtr& parameter)
    {
        return parameter.isNull() || !parameter->hasNumericValue(PARI::LAYER_TEMP)
            ? 0.0F
            : finiteOr0(parameter->getValue(PARI::LAYER_TEMP)->getFloat());
    }

    float limitOf(const PARI::CVariant* limit)
    {
        return limit != nullptr && limit->isNumeric() ? finiteOr0(limit->getFloat()) : 0.0F;
    }

} // namespace

CSwcAxisThreadTension::CSwcAxisThreadTension(const char* name)
    : CSwcParameterAxis(name, PARI::ZEL_THREAD_TENSION)
{
}

// Adding 0 and multiplying by 1 leaves the stored tension value unchanged in doMove().
void CSwcAxisThreadTension::resetCorrection()
{
    mEmphasis = 1.0F;
    mOffset = 0.0F;
}

float CSwcAxisThreadTension::toZelTension(float calculated)
{
    const PARI::CParameterPtr userOffset = PARI::getParameter(PARI::SEW_THREAD_TENSION_OFFSET);
    const PARI::CParameterPtr combinationOffset = processorParameter(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET);
    float value = calculated + valueOf(userOffset) + valueOf(combinationOffset);
    const PARI::CParameterPtr zel = PARI::getParameter(PARI::ZEL_THREAD_TENSION);
    // All three parameters are needed for the two ranges; if one is missing, the plain sum is only
    // clamped.
    if (isMappingActive() && !userOffset.isNull() && !combinationOffset.isNull() && !zel.isNull()) {
        // The source range is the sum of both offset ranges: two of -0.5 to 0.5 give -1 to 1, and
        // on a target of 0 to 1 a sum of 0.2 becomes 0.6.
        const float fromMin = limitOf(userOffset->getMinValue()) + limitOf(combinationOffset->getMinValue());
        const float fromMax = limitOf(userOffset->getMaxValue()) + limitOf(combinationOffset->getMaxValue());
        value = mapLinear(value, fromMin, fromMax, limitOf(zel->getMinValue()), limitOf(zel->getMaxValue()));
    }
    return std::clamp(value, 0.0F, 1.0F);
}

void CSwcAxisThreadTension::doMove()
{
    // SEW_THREAD_TENSION only has to exist here; its value is not read.
    if (!isAvailable() || !areMovesEnabled() || processorParameter(PARI::SEW_THREAD_TENSION).isNull())
        return;
    // The offset is added before the emphasis scales: 0.4 with offset 0.1 and emphasis 1.2 gives
    // 0.6, while the other order would give 0.58.
    mCalculatedValue = (mTensionValue + mOffset) * mEmphasis;
    const float value = toZelTension(mCalculatedValue);
    char text[96];
    std::snprintf(
        text, sizeof(text), "ZEL_THREAD_TENSION   CSwcAxisThreadTension::doMove( %3.3f )", static_cast<double>(value));
    traceText(TCSI::eTraceInfo, text);
    send(value);
}

void CSwcAxisThreadTension::doMove(float aValue) { send(aValue); }

} // namespace SWC

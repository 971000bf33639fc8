/*
 * Shared groundwork for the thread-tension strategies: reading axis limits and control links,
 * writing control links back, and tracing. A strategy that overrides the value calculation gets
 * its result folded into the emphasis by the default combination step. Axis access goes through
 * the stored server, while the processor is fetched anew from the helper for each call.
 */
#include "swc/swc/iswcthreadtensionstrategy.h"

#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <cstdio>

namespace SWC {

ISwcThreadTensionStrategy::ISwcThreadTensionStrategy(CSwcConfiguration* configuration, CSwcAxisServer* axes)
    : mConfiguration(configuration)
    , mAxes(axes)
{
    if (configuration == nullptr)
        TCSI::assertFailed("iswcthreadtensionstrategy", __LINE__);
}

// The tension argument stays untouched; only the emphasis is scaled. An emphasis of 0.5 and a
// calculated value of 1.2 give 0.6. When the calculation answers false, the emphasis keeps its old
// value.
bool ISwcThreadTensionStrategy::computeTension(double&, double& emphasis)
{
    double value = 0.0;
    if (!calculateThreadTensionValue(value))
        return false;
    emphasis *= value;
    return true;
}

CSwcLogicalAxis* ISwcThreadTensionStrategy::tensionAxis() const
{
    return mAxes != nullptr ? mAxes->getAxisThreadTension() : nullptr;
}

float ISwcThreadTensionStrategy::getNeedlePositionXRange() const
{
    CSwcLogicalAxis* axis = mAxes != nullptr ? mAxes->getNeedlePositionXAxis() : nullptr;
    if (axis == nullptr)
        return 5.5F;
    float minMm = 0.0F;
    float maxMm = 0.0F;
    axis->getMinMm(minMm);
    axis->getMaxMm(maxMm);
    return maxMm - minMm;
}

float ISwcThreadTensionStrategy::getNeedlePositionYMax() const
{
    float maxMm = 5.0F;
    // The preset 5.0 survives when there is no server or no Y axis.
    if (CSwcLogicalAxis* axis = mAxes != nullptr ? mAxes->getNeedlePositionYAxis() : nullptr)
        axis->getMaxMm(maxMm);
    return maxMm;
}

PARI::CParameterPtr ISwcThreadTensionStrategy::controlLink(PARI::PARAM_ID id)
{
    USPI::IUniversalSewingProcessor* usp = CSWCHelper::getProcessor();
    return usp != nullptr ? usp->getControlLinkParameter(id, -1, -1, -1) : PARI::CParameterPtr();
}

// A failed read also gives 0, so a caller can't tell it from a real value of 0.
double ISwcThreadTensionStrategy::scaleValue(const PARI::CParameterPtr& parameter, PARI::PARAM_ID expected)
{
    double value = 0.0;
    if (!parameter || parameter->getId() != expected || !readDoubleValue(parameter, value))
        return 0.0;
    return value;
}

// Without a processor the value is dropped silently, as nothing is returned to the caller.
void ISwcThreadTensionStrategy::setControlLink(const PARI::CParameterPtr& parameter, bool force, std::int32_t layer)
{
    if (USPI::IUniversalSewingProcessor* usp = CSWCHelper::getProcessor())
        usp->setControlLinkValue(parameter, nullptr, true, true, force, layer);
}

void ISwcThreadTensionStrategy::traceInfo(const std::string& text)
{
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        traceText(TCSI::eTraceInfo, text);
}

// Three decimals; snprintf cuts longer output to 31 characters plus the terminator.
std::string ISwcThreadTensionStrategy::number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", value);
    return text;
}

void ISwcThreadTensionShifter::getCorrespondigEmpiricalThreadTensionShiftValue(double key, double& value)
{
    const CSwcConfiguration& c = configuration();
    const float offsets[] = { c.MyEmpiricalTTShifterOffsetForNeedleBarStrokeMm0(), c.MyEmpTTShifterOffsetFNBStrokeMm1(),
        c.MyEmpTTShifterOffsetFNBStrokeMm2(), c.MyEmpTTShifterOffsetFNBStrokeMm3(),
        c.MyEmpTTShifterOffsetFNBStrokeMm4(), c.MyEmpTTShifterOffsetFNBStrokeMm5(),
        c.MyEmpTTShifterOffsetFNBStrokeMm6(), c.MyEmpTTShifterOffsetFNBStrokeMm7(),
        c.MyEmpTTShifterOffsetFNBStrokeMm8(), c.MyEmpTTShifterOffsetFNBStrokeMm9() };
    // Bands are 1 mm wide and centred on whole millimetres, with a half rounding up: key 2.5
    // passes 0.5, 1.5 and 2.5 and lands in band 3. Keys below 0.5, negative ones included, use
    // band 0. The limit of 9 keeps the index inside the ten offsets, so 8.5 and above share the
    // last one.
    std::size_t band = 0;
    while (band < 9 && key >= static_cast<double>(band) + 0.5)
        ++band;
    value = offsets[band];
    traceInfo("ISwcThreadTensionShifter::getCorrespondigEmpiricalThreadTensionShiftValue( aKey = " + number(key)
        + " aValue = " + number(value) + " )");
}

} // namespace SWC

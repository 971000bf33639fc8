/*
 * Shifts the thread tension as the needle, the thread consumption or the stitch scale changes. The
 * strategies work in two ways. Those driven by needle moves or consumption, and the empirical one
 * for the X scale, compute an offset, trace it and set it on the tension axis at once. The band
 * strategies turn a scale into a size, look that up between configured edges and store the result
 * as the default layer of the thread-tension parameter. Their subclasses supply just the scale,
 * the full size and the bands.
 */
#include "swc/swc/cswcttshifters.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/swcparametervalue.h"

#include <cmath>

namespace SWC {

namespace {

    // Without an axis the offset is dropped, so the callers can trace and set without a test of
    // their own.
    void setOffset(CSwcLogicalAxis* axis, double offset)
    {
        if (axis != nullptr)
            axis->setOffset(static_cast<float>(offset));
    }

    std::string moveText(const char* name, float oldPosition, float newPosition)
    {
        return std::string(name) + "::notifyNewNeedlePosition( OldPosition " + std::to_string(oldPosition)
            + " , NewPosition " + std::to_string(newPosition) + " )";
    }

} // namespace

void CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition, float newPosition)
{
    // Preset because the result of the look-up is not tested: if it leaves the offset alone, the
    // axis is set to 0 and does not keep the offset of the previous stitch.
    double offset = 0.0;
    getCorrespondigEmpiricalThreadTensionShiftValue(std::fabs(oldPosition - newPosition), offset);
    traceInfo(moveText("CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled", oldPosition, newPosition)
        + "  ThreadTensionOffset = " + number(offset));
    setOffset(tensionAxis(), offset);
}

void CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled::notifyNewThreadConsumption(float consumption)
{
    double offset = 0.0;
    getCorrespondigEmpiricalThreadTensionShiftValue(consumption, offset);
    traceInfo("CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled::notifyNewThreadConsumption( "
        + number(consumption) + " )  ThreadTensionOffset = " + number(offset));
    setOffset(tensionAxis(), offset);
}

bool CSwcTTShifterEmpiricalStrategyScaleXControlled::notifyScaleChanged(PARI::CParameterPtr parameter)
{
    // Another parameter, or none, is a scale of 0.
    double offset = 0.0;
    getCorrespondigEmpiricalThreadTensionShiftValue(scaleValue(parameter, PARI::SEW_SCALE_X), offset);
    traceInfo("CSwcTTShifterEmpiricalStrategyScaleXControlled::notifyScaleChanged()  ThreadTensionOffset = "
        + number(offset));
    setOffset(tensionAxis(), offset);
    return true;
}

void CSwcTTSNeedlePositionControlled::notifyNewNeedlePosition(float oldPosition, float newPosition)
{
    // Maps positions from -4.5 to 4.5 onto none to all of the emphasis: -4.5 gives 0, 0 gives half
    // and 4.5 gives the whole. Positions outside are not clamped, and the old position serves the
    // trace only.
    const double offset = mEmphasis * (newPosition + 4.5) / 9.0;
    traceInfo(moveText("CSwcTTSNeedlePositionControlled", oldPosition, newPosition)
        + "  ThreadTensionOffset = " + number(offset));
    setOffset(tensionAxis(), offset);
}

void CSwcTTSSignedNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition, float newPosition)
{
    // The sign follows the direction: from 2 to -2.5 is a stroke of 4.5 and gives half the
    // emphasis, the way back gives minus half.
    const double offset = mEmphasis * (oldPosition - newPosition) / 9.0;
    traceInfo(moveText("CSwcTTSSignedNeedleStrokeControlled", oldPosition, newPosition)
        + "  ThreadTensionOffset = " + number(offset));
    setOffset(tensionAxis(), offset);
}

void CSwcTTSUnsignedNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition, float newPosition)
{
    // Both directions count alike, so 2 to -2.5 and -2.5 to 2 each give half the emphasis.
    const double offset = mEmphasis * std::fabs(oldPosition - newPosition) / 9.0;
    traceInfo(moveText("CSwcTTSUnsignedNeedleStrokeControlled", oldPosition, newPosition)
        + "  ThreadTensionOffset = " + number(offset));
    setOffset(tensionAxis(), offset);
}

// Each limit belongs to the lower step: a stroke of 2 gives 0.05, one of 2.1 gives 0.075. A stroke
// that is not a number fails every comparison and ends at 0.1.
double CSwcTTSOrvanStrategyNeedleStrokeControlled::steppedOffset(double stroke)
{
    if (stroke <= 1.0)
        return 0.0;
    if (stroke <= 2.0)
        return 0.05;
    if (stroke <= 6.0)
        return 0.075;
    return 0.1;
}

void CSwcTTSOrvanStrategyNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition, float newPosition)
{
    const double offset = steppedOffset(std::fabs(oldPosition - newPosition));
    traceInfo(moveText("CSwcTTSOrvanStrategyNeedleStrokeControlled", oldPosition, newPosition)
        + "  ThreadTensionOffset = " + number(offset));
    setOffset(tensionAxis(), offset);
}

CSwcTTShifterBandStrategy::CSwcTTShifterBandStrategy(
    CSwcConfiguration* configuration, CSwcAxisServer* axes, PARI::PARAM_ID scale, double fullSize, const char* name)
    : ISwcThreadTensionShifter(configuration, axes)
    , mScale(scale)
    , mFullSize(fullSize)
    , mName(name)
{
}

// Needs at least two bands with rising edges, as the blend divides by the distance between
// neighbours. With edges 0 to 9, a key of 2.5 stops at i = 2: interpolated it gives the middle of
// offsets 2 and 3, stepped it gives offset 3. Stepped look-ups thus never use offset 0.
bool CSwcTTShifterBandStrategy::getCorrespondingThreadTensionValue(double key, double& value)
{
    const CBands b = bands();
    const std::size_t last = b.count - 1;
    // Keys at or past the last used edge take its offset, so the curve stays flat there and the
    // search below can rely on an upper neighbour.
    if (key >= b.edges[last]) {
        value = b.offsets[last];
        return true;
    }
    std::size_t i = 0;
    // The bound stops i at last - 1, which keeps i + 1 a valid edge for both branches.
    while (i + 1 < last && key >= b.edges[i + 1])
        ++i;
    if (!b.interpolated) {
        value = b.offsets[i + 1];
        return true;
    }
    // Keys below the first edge extend the first band.
    value = b.offsets[i] + (key - b.edges[i]) / (b.edges[i + 1] - b.edges[i]) * (b.offsets[i + 1] - b.offsets[i]);
    return true;
}

// Everything that can refuse comes before the first change, so a false from these checks leaves
// the tension as it was. The new value goes into a clone, which is then linked in place of editing
// the linked parameter.
bool CSwcTTShifterBandStrategy::notifyScaleChanged(PARI::CParameterPtr parameter)
{
    const PARI::CParameterPtr tension = controlLink(PARI::SEW_THREAD_TENSION);
    if (!tension)
        return false;
    const PARI::CParameterPtr copy(tension->clone());
    // The user's temporary tension stays.
    if (copy->hasLayerValue(PARI::LAYER_TEMP))
        return false;
    double scale = 0.0;
    // The null test has to come first, as the id is read through the pointer. The id test keeps a
    // change of the other scale from being taken for this one.
    if (parameter.isNull() || parameter->getId() != mScale || !readDoubleValue(parameter, scale))
        return false;
    // The scale is a share of the full size: 0.5 gives a key of 4.5 with a full size of 9 and of 3
    // with 6.
    const double key = scale * mFullSize;
    double value = 0.0;
    const bool found = getCorrespondingThreadTensionValue(key, value);
    traceInfo(
        std::string(mName) + "::notifyScaleChanged()  Key = " + number(key) + "  ThreadTension = " + number(value));
    copy->setDefaultValue(new PARI::CVariant(static_cast<float>(value)));
    setControlLink(copy, true, PARI::LAYER_DEFAULT);
    return found;
}

// Runs the same path with the scale now linked; without such a link the null test there ends it.
void CSwcTTShifterBandStrategy::applyCurrentScale() { notifyScaleChanged(controlLink(mScale)); }

namespace {

    // The closing 0 only fills the array. The strategies using these edges give a count of 10, so
    // index 9 is the last one read; with a count of 11 the last edge would be 0 and every key from
    // 0 up would take the filler offset.
    constexpr std::array<double, CSwcTTShifterBandStrategy::kEdges> kWidthEdges { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 };
    // The edges are unevenly spaced, so the blend uses each band's own width: a key of 0.4 lies
    // halfway between 0.3 and 0.5.
    constexpr std::array<double, CSwcTTShifterBandStrategy::kEdges> kStepEdges { 0, 0.3, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5,
        6 };

} // namespace

// The full size of 9 equals the last used width edge, so a scale of 1 just reaches the last
// offset.
CSwcTTShifterStrategyDecorativeStitchPattern::CSwcTTShifterStrategyDecorativeStitchPattern(
    CSwcConfiguration* configuration, CSwcAxisServer* axes)
    : CSwcTTShifterBandStrategy(
        configuration, axes, PARI::SEW_SCALE_X, 9.0, "CSwcTTShifterStrategyDecorativeStitchPattern")
{
}

// Built anew for each look-up from the configuration. The offsets pair with the edges by position,
// so their order matters.
CSwcTTShifterBandStrategy::CBands CSwcTTShifterStrategyDecorativeStitchPattern::bands() const
{
    const CSwcConfiguration& c = configuration();
    return { kWidthEdges, 10,
        { c.MyDecorativeStitchTTShifterOffsetSB0(), c.MyDecorativeStitchTTShifterOffsetSB1(),
            c.MyDecorativeStitchTTShifterOffsetSB2(), c.MyDecorativeStitchTTShifterOffsetSB3(),
            c.MyDecorativeStitchTTShifterOffsetSB4(), c.MyDecorativeStitchTTShifterOffsetSB5(),
            c.MyDecorativeStitchTTShifterOffsetSB6(), c.MyDecorativeStitchTTShifterOffsetSB7(),
            c.MyDecorativeStitchTTShifterOffsetSB8(), c.MyDecorativeStitchTTShifterOffsetSB9(), 0.0 },
        c.MyDecorativeStitchTTShifterOffsetInterpolated() };
}

CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern::CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern(
    CSwcConfiguration* configuration, CSwcAxisServer* axes)
    : CSwcTTShifterBandStrategy(
        configuration, axes, PARI::SEW_SCALE_X, 9.0, "CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern")
{
}

// Shares the width edges with the decorative strategy but has its own offsets and its own
// interpolation switch.
CSwcTTShifterBandStrategy::CBands CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern::bands() const
{
    const CSwcConfiguration& c = configuration();
    return { kWidthEdges, 10,
        { c.MyPracticalStitchTTShifterOffsetSB0(), c.MyPracticalStitchTTShifterOffsetSB1(),
            c.MyPracticalStitchTTShifterOffsetSB2(), c.MyPracticalStitchTTShifterOffsetSB3(),
            c.MyPracticalStitchTTShifterOffsetSB4(), c.MyPracticalStitchTTShifterOffsetSB5(),
            c.MyPracticalStitchTTShifterOffsetSB6(), c.MyPracticalStitchTTShifterOffsetSB7(),
            c.MyPracticalStitchTTShifterOffsetSB8(), c.MyPracticalStitchTTShifterOffsetSB9(), 0.0 },
        c.MyPracticalStitchTTShifterOffsetInterpolated() };
}

CSwcTTShifterStrategyScaleYOnlyStepStitchPattern::CSwcTTShifterStrategyScaleYOnlyStepStitchPattern(
    CSwcConfiguration* configuration, CSwcAxisServer* axes)
    : CSwcTTShifterBandStrategy(
        configuration, axes, PARI::SEW_SCALE_Y, 6.0, "CSwcTTShifterStrategyScaleYOnlyStepStitchPattern")
{
}

// Uses all eleven edges, so no filler is needed and the last offset applies from a key of 6, which
// is a Y scale of 1.
CSwcTTShifterBandStrategy::CBands CSwcTTShifterStrategyScaleYOnlyStepStitchPattern::bands() const
{
    const CSwcConfiguration& c = configuration();
    return { kStepEdges, 11,
        { c.MyStepStitchTTShifterOffsetSL0_0(), c.MyStepStitchTTShifterOffsetSL0_3(),
            c.MyStepStitchTTShifterOffsetSL0_5(), c.MyStepStitchTTShifterOffsetSL1_0(),
            c.MyStepStitchTTShifterOffsetSL1_5(), c.MyStepStitchTTShifterOffsetSL2_0(),
            c.MyStepStitchTTShifterOffsetSL2_5(), c.MyStepStitchTTShifterOffsetSL3_0(),
            c.MyStepStitchTTShifterOffsetSL4_0(), c.MyStepStitchTTShifterOffsetSL5_0(),
            c.MyStepStitchTTShifterOffsetSL6_0() },
        c.MyStepStitchTTShifterOffsetInterpolated() };
}

} // namespace SWC

// The distributor's thread-tension handlers and its choice of shifters.

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswccoorddistributor.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/cswcttshifters.h"
#include "swc/swc/cswcttshiftertables.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <cmath>
#include <string>

namespace SWC {

namespace {

    // The strategies in the distributor's order.
    enum EStrategy : std::size_t {
        // The values index mStrategies, from 0 for eNeedlePosition to 13 for eStep, so the array
        // needs a slot for each. A new strategy needs its value here and its object in
        // createStrategies().
        eNeedlePosition,
        eOrvan,
        eSigned,
        eUnsigned,
        eEmpiricalNeedleStroke,
        eEmpiricalScaleX,
        eEmpiricalThreadConsumption,
        eDecorative,
        eDirectionAndScalings,
        eDirectionOnly,
        eOffsetX,
        eRegularPractical,
        ePractical,
        eStep,
    };

    // Tells whether the parameter could be read, apart from its value, so that a caller can treat
    // an unreadable one differently from false.
    bool published(PARI::PARAM_ID id, bool& value) { return PARI::getBoolParameterValue(id, value); }

    // An unreadable switch counts as off: a strategy guarded by it stays unused until the
    // parameter is published as true.
    bool publishedTrue(PARI::PARAM_ID id)
    {
        bool value = false;
        return published(id, value) && value;
    }

} // namespace

// Fills every slot of the enumeration. It has to run before any of the select methods, which
// dereference the slots without a check.
void CSwcCoordDistributor::createStrategies()
{
    CSwcConfiguration* c = configuration();
    CSwcAxisServer* a = mAxes;
    mStrategies[eNeedlePosition] = std::make_unique<CSwcTTSNeedlePositionControlled>(c, a);
    mStrategies[eOrvan] = std::make_unique<CSwcTTSOrvanStrategyNeedleStrokeControlled>(c, a);
    mStrategies[eSigned] = std::make_unique<CSwcTTSSignedNeedleStrokeControlled>(c, a);
    mStrategies[eUnsigned] = std::make_unique<CSwcTTSUnsignedNeedleStrokeControlled>(c, a);
    mStrategies[eEmpiricalNeedleStroke] = std::make_unique<CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled>(c, a);
    mStrategies[eEmpiricalScaleX] = std::make_unique<CSwcTTShifterEmpiricalStrategyScaleXControlled>(c, a);
    mStrategies[eEmpiricalThreadConsumption]
        = std::make_unique<CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled>(c, a);
    mStrategies[eDecorative] = std::make_unique<CSwcTTShifterStrategyDecorativeStitchPattern>(c, a);
    mStrategies[eDirectionAndScalings] = std::make_unique<CSwcTTShifterStrategyDependingOnDirectionAndScalings>(c, a);
    mStrategies[eDirectionOnly] = std::make_unique<CSwcTTShifterStrategyDependingOnDirectionOnly>(c, a);
    auto offsetX = std::make_unique<CSwcTTShifterStrategyDependingOnOffsetX>(c, a);
    // The plain pointer is taken before the move empties offsetX. The array stays the owner, so
    // the pointer is good only as long as this slot is not refilled.
    mOffsetXStrategy = offsetX.get();
    mStrategies[eOffsetX] = std::move(offsetX);
    mStrategies[eRegularPractical] = std::make_unique<CSwcTTShifterStrategyRegularPracticalStitchPattern>(c, a);
    mStrategies[ePractical] = std::make_unique<CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern>(c, a);
    mStrategies[eStep] = std::make_unique<CSwcTTShifterStrategyScaleYOnlyStepStitchPattern>(c, a);
    // The cast is unchecked: only slots whose class is an ISwcThreadTensionShifter may become the
    // active shifter. This one serves until a selection replaces it.
    mActiveShifter = static_cast<ISwcThreadTensionShifter*>(mStrategies[eEmpiricalThreadConsumption].get());
}

void CSwcCoordDistributor::selectDefaultShifter()
{
    // Only these seven strategies can be named as default; the others are reached through the
    // stitch type, the stitch pattern or the offset step.
    static const struct {
        const char* name;
        EStrategy strategy;
    } kDefaults[] = {
        { "TTSNeedlePositionControlled", eNeedlePosition },
        { "TTSOrvanStrategyNeedleStrokeControlled", eOrvan },
        { "TTSSignedNeedleStrokeControlled", eSigned },
        { "TTSUnsignedNeedleStrokeControlled", eUnsigned },
        { "TTShifterEmpiricalStrategyNeedleStrokeControlled", eEmpiricalNeedleStroke },
        { "TTShifterEmpiricalStrategyScaleXControlled", eEmpiricalScaleX },
        { "TTShifterEmpiricalStrategyThreadConsumptionControlled", eEmpiricalThreadConsumption },
    };
    // Cleared first, so a missing configuration or a name not in the table leaves no active
    // shifter. The tension is then taken from the backup parameter in
    // applyThreadTensionStrategies().
    mActiveShifter = nullptr;
    CSwcConfiguration* c = configuration();
    if (c == nullptr)
        return;
    for (const auto& entry : kDefaults) {
        if (c->MyDefaultThreadTensionShifter() != entry.name)
            continue;
        mActiveShifter = static_cast<ISwcThreadTensionShifter*>(mStrategies[entry.strategy].get());
        // The configured emphasis goes to the default shifter alone; those chosen by stitch type
        // do not get it here.
        mActiveShifter->setEmphasis(c->MyDefaultThreadTensionShifterEmphasis());
        return;
    }
}

// Starts from the default shifter and lets the stitch type replace it. An unreadable type, or a
// type from 1 to 4 whose switch is off, keeps the default; any other type removes even that. So
// type 2 with its switch off runs the default, while type 7 runs none and returns false.
bool CSwcCoordDistributor::selectStitchTypeShifter(PARI::CParameterPtr parameter)
{
    selectDefaultShifter();
    // Reset before initialize() below, so that a correction set there by the new shifter is not
    // wiped out again.
    if (CSwcLogicalAxis* axis = tt())
        axis->resetCorrection();
    std::int32_t type = 0;
    CSwcConfiguration* c = configuration();
    if (c != nullptr && readIntValue(parameter, type)) {
        switch (type) {
        case 1:
            if (c->MyStepStitchTTShifterIsEnabled())
                mActiveShifter = static_cast<ISwcThreadTensionShifter*>(mStrategies[eStep].get());
            break;
        case 2:
            if (c->MyPracticalStitchTTShifterIsEnabled())
                mActiveShifter = static_cast<ISwcThreadTensionShifter*>(mStrategies[ePractical].get());
            break;
        case 3:
            if (c->MyDecorativeStitchTTShifterIsEnabled())
                mActiveShifter = static_cast<ISwcThreadTensionShifter*>(mStrategies[eDecorative].get());
            break;
        case 4:
            if (publishedTrue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_SL_SW_IS_ACTIV)) {
                // Prepared at the moment it is chosen, ahead of the initialize() shared by all
                // choices.
                mStrategies[eRegularPractical]->prepare();
                mActiveShifter = static_cast<ISwcThreadTensionShifter*>(mStrategies[eRegularPractical].get());
            }
            break;
        default:
            mActiveShifter = nullptr;
            break;
        }
    }
    if (mActiveShifter != nullptr)
        mActiveShifter->initialize();
    return mActiveShifter != nullptr;
}

bool CSwcCoordDistributor::selectStitchPatternShifter(PARI::CParameterPtr parameter)
{
    // Cleared before the kind is read, so an unreadable kind or one other than 4 and 5 also ends
    // the strategy chosen earlier.
    mStitchPatternStrategy = nullptr;
    std::int32_t kind = 0;
    if (!readIntValue(parameter, kind))
        return false;
    if ((kind == 4 || kind == 5) && publishedTrue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_DIRECTIONAL_SEWING_IS_ACTIV))
        mStitchPatternStrategy = mStrategies[kind == 4 ? eDirectionOnly : eDirectionAndScalings].get();
    if (mStitchPatternStrategy == nullptr)
        return false;
    // Hands the present angle on at once, so the new strategy need not wait for the next change.
    // The strategy must already be set here, since notifyStitchPatternParameter() drops everything
    // while there is none.
    const PARI::CParameterPtr angle = controlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
    if (angle.hasValue())
        mController->notifyStitchPatternParameter(angle);
    return true;
}

void CSwcCoordDistributor::notifyStitchPatternParameter(PARI::CParameterPtr parameter)
{
    if (mStitchPatternStrategy == nullptr)
        return;
    // The strategy takes the parameter before the tension is computed, otherwise the result would
    // still rest on the previous value.
    mStitchPatternStrategy->acceptParameter(parameter);
    mController->applyThreadTensionStrategies(parameter);
}

// Passes a tension t and an emphasis e through up to three strategies, each working on what the
// one before left, and gives them to the handler only if all succeeded. The parameter is unused:
// the values are read anew from the control links.
bool CSwcCoordDistributor::applyThreadTensionStrategies(PARI::CParameterPtr)
{
    const PARI::CParameterPtr tension = controlLink(PARI::SEW_THREAD_TENSION);
    if (!tension)
        return false;
    bool show = false;
    if (!published(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, show))
        return false;
    // Chosen anew on every call, so a change of the show parameter takes effect with the next
    // computation.
    mHandler = show ? static_cast<ISwcThreadTensionHandler*>(&mTransparentHandler) : &mHiddenHandler;
    if (!mHandler->isActive())
        return false;
    // The user's value wins over the default one. The emphasis starts at 1.0, which leaves the
    // tension unscaled.
    double t = 0.0;
    double e = 1.0;
    if (!readLayerValue(tension, PARI::LAYER_USER, t))
        readLayerValue(tension, PARI::LAYER_DEFAULT, t);
    bool ok = true;
    if (mActiveShifter != nullptr)
        ok = mActiveShifter->computeTension(t, e);
    else
        readDoubleValue(controlLink(PARI::SEW_THREAD_TENSION_BACKUP), t);
    if (mStitchPatternStrategy != nullptr) {
        // Computed on a line of its own: written behind ok && the strategy would be skipped once
        // an earlier one had failed.
        const bool computed = mStitchPatternStrategy->computeTension(t, e);
        ok = ok && computed;
    }
    // The offset step needs all four conditions, and it only refines an active shifter's result,
    // never the backup tension.
    if (publishedTrue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_LMR_IS_ACTIV) && !mController->isCombinationRotated(10.0)
        && mController->isStepStitch() && mActiveShifter != nullptr) {
        const bool computed = mOffsetXStrategy->computeTension(t, e);
        ok = ok && computed;
    }
    if (!ok)
        return false;
    // Applying comes before publishing: the transparent handler does not move the axis when it
    // finds a temporary tension, and its publishing may write one.
    mHandler->applyTension(t, e);
    mHandler->publishTension(t, e);
    return true;
}

// Saves the effective tension as the backup that applyThreadTensionStrategies() reads when no
// shifter is active, then moves the axis to it. The backup is written even without an axis; an
// unreadable tension changes nothing.
void CSwcCoordDistributor::updateThreadTension()
{
    const PARI::CParameterPtr tension = controlLink(PARI::SEW_THREAD_TENSION);
    double value = 0.0;
    if (!readDoubleValue(tension, value))
        return;
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->setControlLinkValue(
            PARI::makeParameter(PARI::SEW_THREAD_TENSION_BACKUP, new PARI::CVariant(static_cast<float>(value))),
            nullptr, true, true, false, PARI::LAYER_TEMP);
    if (CSwcLogicalAxis* axis = tt()) {
        axis->setMyThreadTensionValue(static_cast<float>(value));
        axis->doMove();
    }
}

// Leaves the axis its own tension and expresses the result as an offset to the default: a computed
// 3.5 over a default of 3.0 gives 0.5. If the default cannot be read the old offset stays, but the
// emphasis is still set and the axis moved.
void CSwcCoordDistributor::CSwcThreadTensionHiddenStrategy::applyTension(double& tension, double& emphasis)
{
    CSwcLogicalAxis* axis = mOwner.tt();
    if (axis == nullptr)
        return;
    const PARI::CParameterPtr current = mOwner.controlLink(PARI::SEW_THREAD_TENSION);
    double base = 0.0;
    if (current.hasValue() && readLayerValue(current, PARI::LAYER_DEFAULT, base))
        axis->setOffset(static_cast<float>(tension - base));
    axis->setEmphasis(static_cast<float>(emphasis));
    axis->doMove();
}

void CSwcCoordDistributor::CSwcThreadTensionTransparentStrategy::applyTension(double& tension, double&)
{
    CSwcLogicalAxis* axis = mOwner.tt();
    if (axis == nullptr)
        return;
    // The computed tension becomes the axis' own value, so offset and emphasis go back to neutral;
    // a correction left there would count twice.
    axis->setMyThreadTensionValue(static_cast<float>(tension));
    axis->setOffset(0.0F);
    axis->setEmphasis(1.0F);
    const PARI::CParameterPtr current = mOwner.controlLink(PARI::SEW_THREAD_TENSION);
    // The user's temporary tension is not moved over.
    if (!current || !current->hasLayerValue(PARI::LAYER_TEMP))
        axis->doMove();
}

void CSwcCoordDistributor::CSwcThreadTensionTransparentStrategy::publishTension(double tension, double emphasis)
{
    const PARI::CParameterPtr current = mOwner.controlLink(PARI::SEW_THREAD_TENSION);
    double effective = 0.0;
    if (!readDoubleValue(current, effective))
        return;
    double base = 0.0;
    readLayerValue(current, PARI::LAYER_DEFAULT, base);
    // Both are taken from the old state before the new default is written, since they decide below
    // whether the default was in effect.
    const double a = CSWCHelper::roundTo(effective, 0.012);
    const double b = CSWCHelper::roundTo(base, 0.012);
    const double shifted = CSWCHelper::roundTo(tension * emphasis, 0.012);
    USPI::IUniversalSewingProcessor* usp = mOwner.processor();
    if (usp == nullptr)
        return;
    // A clone is changed, because the current parameter is still asked for its user layer below.
    const PARI::CParameterPtr next(current->clone());
    next->setDefaultValue(new PARI::CVariant(static_cast<float>(shifted)));
    usp->setControlLinkValue(next, nullptr, true, true, false, PARI::LAYER_DEFAULT);
    // The temporary layer follows only where nothing overrode the default. An effective 2.0 over a
    // default of 3.0 differs by far more than 0.012, so that temporary value is left alone.
    if (!current->hasLayerValue(PARI::LAYER_USER) && std::fabs(a - b) < 0.012) {
        const PARI::CParameterPtr temporary(next->clone());
        temporary->setTempFloat(static_cast<float>(shifted));
        usp->setControlLinkValue(temporary, nullptr, true, true, false, PARI::LAYER_TEMP);
    }
}

void CSwcCoordDistributor::CSwcThreadTensionTransparentStrategy::publishAxisCorrection()
{
    const PARI::CParameterPtr current = mOwner.controlLink(PARI::SEW_THREAD_TENSION);
    CSwcLogicalAxis* axis = mOwner.tt();
    USPI::IUniversalSewingProcessor* usp = mOwner.processor();
    if (!current.hasValue() || axis == nullptr || usp == nullptr)
        return;
    const PARI::CParameterPtr next(current->clone());
    // Emphasis and offset are published as one product: 1.2 and 0.5 appear as 0.6.
    next->setTempFloat(axis->getEmphasis() * axis->getOffset());
    usp->setControlLinkValue(next, nullptr, true, true, false, PARI::LAYER_TEMP);
}

} // namespace SWC

/*
 * Carries reverse sewing, tie-up, securing stitches and back-stepping from the processor's
 * parameters to the controller, the stitch preparation and the published values. Most handlers
 * read a link or output, pass its value on and then let the base class do its usual step. A value
 * that cannot be read usually leaves the receiver as it was, while leaving the scope puts back a
 * fixed or derived state. Permanent reverse depends on two parameters, its own link and an output
 * that can forbid it, so a change of either one evaluates both.
 */
#include "swc/swc/coutopreverse.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswcfunctionchain.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

namespace SWC {

namespace {

    // Returns false for a missing value or one of another type and leaves the argument untouched.
    // Callers rely on this by presetting the result they want in that case.
    bool boolOf(const PARI::CParameterPtr& parameter, bool& value)
    {
        const PARI::CVariant* held = effectiveValue(parameter);
        if (held == nullptr || held->getType() != PARI::BOOL)
            return false;
        value = held->getBool();
        return true;
    }

    // Allowed unless the processor says otherwise.
    bool isReverseAllowed()
    {
        bool refused = false;
        // A missing or non-boolean output allows reverse through the first operand. A readable one
        // gives !refused, so true forbids and false allows.
        return !boolOf(COutOperation::stateOutputOf(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED), refused) || !refused;
    }

} // namespace

// ---------------------------------------------------------------------------

void COutOpPermanentReverseY::hideBoth()
{
    // The iteration mirrors permanent reverse under its own id, so both are withdrawn together;
    // otherwise one would still be shown without the other.
    publish(PARI::SEW_PERMANENT_REVERSE_Y, nullptr);
    publish(PARI::SEW_PERMANENT_REVERSE_ITERATION, nullptr);
}

void COutOpPermanentReverseY::publishIteration(const PARI::CParameterPtr& reverse)
{
    bool on = false;
    // An unreadable link publishes nothing, so an iteration shown earlier stays.
    if (!readBoolValue(reverse, on))
        return;
    // Carries the boolean with a range of 0 to 1. This replaces the current parameter, so callers
    // publish the reverse value first.
    setCurrentParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PERMANENT_REVERSE_ITERATION,
        new PARI::CVariant(on), new PARI::CVariant(std::int32_t { 0 }), new PARI::CVariant(std::int32_t { 1 }))));
    publishCurrentParameter();
}

void COutOpPermanentReverseY::onCLChangeValue(PARI::PARAM_ID key)
{
    // While reverse is forbidden, the change neither refreshes the stitch nor reaches the base
    // step, which keeps the hidden values hidden.
    if (!isReverseAllowed()) {
        hideBoth();
        return;
    }
    refreshCurrentStitch(key, false, -1);
    COutOperation::onCLChangeValue(key);
    publishIteration(controlLinkOf(PARI::SEW_PERMANENT_REVERSE_Y));
}

void COutOpPermanentReverseY::onCLEnterScope(PARI::PARAM_ID key)
{
    if (!isReverseAllowed()) {
        hideBoth();
        return;
    }
    refreshCurrentStitch(key, false, -1);
    COutOperation::onCLEnterScope(key);
    publishIteration(controlLinkOf(PARI::SEW_PERMANENT_REVERSE_Y));
}

void COutOpPermanentReverseY::onCLExitScope(PARI::PARAM_ID key)
{
    // Runs without asking whether reverse is allowed, as the exit only withdraws values. The
    // iteration needs its own publish because it has a different id from the key.
    refreshCurrentStitch(key, false, -1);
    COutOperation::onCLExitScope(key);
    publish(PARI::SEW_PERMANENT_REVERSE_ITERATION, nullptr);
}

void COutOpPermanentReverseY::stateChanged(PARI::PARAM_ID key)
{
    if (!isReverseAllowed()) {
        hideBoth();
    } else {
        // The values may have been hidden while reverse was forbidden, and the link need not
        // change when permission returns, so they are published again from here.
        const PARI::CParameterPtr reverse = controlLinkOf(PARI::SEW_PERMANENT_REVERSE_Y);
        if (!reverse.isNull()) {
            setCurrentParameter(reverse);
            publishCurrentParameter();
            publishIteration(reverse);
        }
    }
    // Done for both outcomes, this time with the current pattern's index where the control link
    // handlers pass -1.
    refreshCurrentStitch(key, false, CSWCHelper::getCurrentPatternIndex());
    COutOperation::onSOChangeValue(key);
}

void COutOpPermanentReverseY::onSOExitScope(PARI::PARAM_ID key)
{
    hideBoth();
    COutOperation::onSOExitScope(key);
    publish(PARI::SEW_PERMANENT_REVERSE_ITERATION, nullptr);
}

// ---------------------------------------------------------------------------

void COutOpTemporaryReverseYIsNotAllowed::follow(PARI::PARAM_ID key)
{
    bool refused = false;
    // The output says "not allowed", so it is inverted: true switches the virtual function off. An
    // unreadable output leaves its state alone.
    if (boolOf(stateOutputOf(key), refused))
        getController().setStateOfVirtualFunction(PARI::SEW_TEMPORARY_REVERSE_Y, !refused);
    COutOperation::onSOChangeValue(key);
}

void COutOpTemporaryReverseYIsNotAllowed::onSOExitScope(PARI::PARAM_ID key)
{
    bool permanent = false;
    // With the output's scope left, the function takes its state from the permanent reverse link:
    // on if that is true, off if false, unchanged if it cannot be read.
    if (boolOf(controlLinkOf(PARI::SEW_PERMANENT_REVERSE_Y), permanent))
        getController().setStateOfVirtualFunction(PARI::SEW_TEMPORARY_REVERSE_Y, permanent);
    COutOperation::onSOExitScope(key);
}

// ---------------------------------------------------------------------------

void COutOpTieUpStrategy::pass(PARI::PARAM_ID key)
{
    std::int32_t strategy = 0;
    // An unreadable output passes nothing on, so the strategy given last remains until a new one
    // arrives or the scope is left.
    if (readIntValue(stateOutputOf(key), strategy))
        getController().passToCommandSupplier(strategy);
    COutOperation::onSOChangeValue(key);
}

void COutOpTieUpStrategy::onSOExitScope(PARI::PARAM_ID key)
{
    // 0 is the supply's "no strategy".
    getController().passToCommandSupplier(0);
    COutOperation::onSOExitScope(key);
}

// ---------------------------------------------------------------------------

bool COutOpInsertSecuringStitchesInSingleMode::patternHasSecuring()
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    // Without a processor the answer is false, so the scope handlers below skip their base step.
    // Value changes and the exit do not ask this question.
    return processor != nullptr
        && !processor
                ->getParameterAtOrAbove(
                    CSWCHelper::getCurrentPatternIndex(), -1, -1, PARI::SEW_INSERT_SECURING_STITCHES)
                .isNull();
}

void COutOpInsertSecuringStitchesInSingleMode::onCLChangeScope(PARI::PARAM_ID key)
{
    if (patternHasSecuring())
        COutOperation::onCLChangeScope(key);
}

void COutOpInsertSecuringStitchesInSingleMode::onCLEnterScope(PARI::PARAM_ID key)
{
    if (patternHasSecuring())
        COutOperation::onCLEnterScope(key);
}

void COutOpInsertSecuringStitchesInSingleMode::onCLChangeValue(PARI::PARAM_ID key)
{
    bool on = false;
    if (readBoolValue(controlLinkOf(key), on)) {
        // On resets the function chains, off starts observing the securing chain. If the value
        // cannot be read, neither happens, but the base step still runs.
        if (on)
            getController().resetFunctionChains();
        else
            getController().observeFunctionChainSecuring();
    }
    COutOperation::onCLChangeValue(key);
}

void COutOpInsertSecuringStitchesInSingleMode::onCLExitScope(PARI::PARAM_ID key)
{
    // Leaving the scope has the same effect on the chain as the value off.
    getController().observeFunctionChainSecuring();
    COutOperation::onCLExitScope(key);
}

// ---------------------------------------------------------------------------

void COutOpFunctionChainIsActive::onCLChangeValue(PARI::PARAM_ID key)
{
    // Preset to true so that a missing value counts as active. Just a readable false goes on to
    // report the part as finished.
    bool active = true;
    if (!boolOf(controlLinkOf(key), active) || active)
        return;
    // The cast gives null both for a missing chain and for one of another type, and the event is
    // then dropped.
    if (auto* chain = dynamic_cast<CSwcFunctionChainSecuring*>(getController().getItsFunctionChainSecuring()))
        chain->receiveEvSwcFunctionChainSecuringSWCPartFinished();
}

// ---------------------------------------------------------------------------

void COutOpInsertVSRSecuringStitches::apply(PARI::PARAM_ID key)
{
    bool on = false;
    // An unreadable link keeps the controller's present setting; the exit handler below switches
    // it off without reading the link.
    if (readBoolValue(controlLinkOf(key), on))
        getController().setVSRInsertSecuringStitchesIsActive(on);
}

void COutOpInsertVSRSecuringStitches::onCLChangeValue(PARI::PARAM_ID key)
{
    apply(key);
    COutOperation::onCLChangeValue(key);
}

void COutOpInsertVSRSecuringStitches::onCLEnterScope(PARI::PARAM_ID key)
{
    apply(key);
    COutOperation::onCLEnterScope(key);
}

void COutOpInsertVSRSecuringStitches::onCLExitScope(PARI::PARAM_ID key)
{
    getController().setVSRInsertSecuringStitchesIsActive(false);
    COutOperation::onCLExitScope(key);
}

// ---------------------------------------------------------------------------

bool COutOpTemporaryReverseSewing::step(PARI::PARAM_ID key)
{
    if (CSWCHelper::getProcessor() == nullptr)
        return true;
    const CSwcConfiguration* configuration = getController().getItsCSwcConfiguration();
    // A missing configuration counts as "not immediately". The function returns true on both
    // paths.
    refreshCurrentStitch(key, configuration != nullptr && configuration->MyHandleReverseSewingImmediately(), -1);
    return true;
}

// ---------------------------------------------------------------------------

bool COutOpBackStepping::step(PARI::PARAM_ID key)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return true;
    // The processor takes over the back-stepping value before the current stitch is updated, so
    // that the update works with the new state.
    processor->setBackSteppingFromParameter(key);
    const CSwcConfiguration* configuration = getController().getItsCSwcConfiguration();
    updateCurrentStitch(key, configuration != nullptr && configuration->MyHandleBacksteppingImmediately());
    return true;
}

void COutOpBackStepping::onCLEnterScope(PARI::PARAM_ID key)
{
    // On entry the processor gets the value, but the current stitch is not updated here as it is
    // in step. The base step runs even without a processor.
    if (USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor())
        processor->setBackSteppingFromParameter(key);
    COutOperation::onCLEnterScope(key);
}

} // namespace SWC

/*
 * Handles the requests for securing and tie-up stitches. A securing request is either inserted at
 * once through the controller or run as a function chain, depending on the drive, the position and
 * what is already in progress. The chain operations look up their chain once at construction and
 * act as toggles: while securing is active, a further press resets and cancels it. The tie-up
 * operations at the end decide between releasing stitches through the controller and passing the
 * parameter on to the processor.
 */
#include "swc/swc/cinopsecuring.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcfunctionchain.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

namespace SWC {

namespace {

    // Leaves value untouched on failure, so a caller can load its default first and ignore the
    // result.
    bool publishedInt(PARI::PARAM_ID id, std::int32_t& value)
    {
        // The named local holds a reference to the parameter for as long as the value pointer is
        // in use.
        const PARI::CParameterPtr heldParameter = PARI::getParameter(id);
        const PARI::CVariant* held = effectiveValue(heldParameter);
        if (held == nullptr || !held->isNumeric())
            return false;
        value = held->getInt();
        return true;
    }

    PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    PARI::CParameterPtr boolParameter(PARI::PARAM_ID id, bool value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    // The published on-demand securing mode, 4 when none is published.
    PARI::CParameterPtr onDemandMode()
    {
        const PARI::CParameterPtr published = PARI::getParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND);
        return effectiveValue(published) != nullptr ? published
                                                    : intParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 4);
    }

} // namespace

void CInOpActionTemporaryImmediatelyInsertSecuringStitches::execute()
{
    // The published mode is passed exactly as found; the fallback to 4 applies only to the single
    // mode operation. The second argument tells the controller whether the drive is running.
    ISewingController& controller = getController();
    controller.insertSecuringStitches(
        PARI::getParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND), controller.isMainDriveRunning() ? 1 : 0, 0, 0);
}

CInOpInsertSecuringStitchesInSingleMode::CInOpInsertSecuringStitchesInSingleMode(ISewingController& controller)
    : CInOperation(controller)
    , mChain(securingChain())
{
    // The constructor carries on after the assertion, so mChain can be null later and has to be
    // handled at each use.
    if (mChain == nullptr)
        TCSI::assertFailed("swc/cinopinsertsecuringstitchesinsinglemode", 64);
}

// The content of the request does not matter; its arrival is the trigger.
void CInOpInsertSecuringStitchesInSingleMode::onParameterChanged(PARI::CParameterPtr)
{
    ISewingController& controller = getController();
    // Immediate insertion needs a stopped drive and also a marked position or a straight stitch. A
    // marked position with the drive running therefore goes through the chain.
    const bool immediately = (CSWCHelper::isCurrentPositionMarked() || CSWCHelper::isStraightStitchPattern())
        && !controller.isMainDriveRunning();
    bool inserted = false;
    if (immediately) {
        inserted = controller.insertSecuringStitches(onDemandMode(), 0, 0, 0);
    } else {
        // The chain gets its own fixed mode and break setting, independent of the published
        // on-demand mode.
        PARI::CRwParamSet set;
        set.addParameter(intParameter(PARI::SEW_SECURING_STITCH_MODE, 4));
        set.addParameter(intParameter(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 2));
        inserted = startSecuringFunctionChain(mChain, set, 0);
    }
    // Reports the outcome on either path, so a refused insertion or a chain that did not start
    // shows up as false.
    controller.addChangedParameter(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, inserted));
}

CInOpFunctionChainSecuring::CInOpFunctionChainSecuring(ISewingController& controller)
    : CInOperation(controller)
    , mChain(securingChain())
{
    if (mChain == nullptr)
        TCSI::assertFailed("swc/cinopfunctionchainsecuring", 62);
}

void CInOpFunctionChainSecuring::execute()
{
    ISewingController& controller = getController();
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    CSwcFunctionChainSecuring* chain = mChain;
    if (processor == nullptr || !controller.isInSewingMode() || chain == nullptr)
        return;
    // A press while the chain is busy only resets the chains and starts nothing; another press is
    // needed to begin anew.
    if (!chain->isIdle()) {
        controller.resetFunctionChains();
        return;
    }
    const auto above1 = [processor](PARI::PARAM_ID id) {
        const PARI::CVariant* held = effectiveValue(processor->getStateOutputParameter(id, -1, -1, -1));
        return held != nullptr && held->isNumeric() && held->getInt() > 1;
    };
    // Evaluated before any chain is reset or primed. A remainder of 1 does not count as repeating,
    // a remainder of 2 does, and a missing or non-numeric value counts as not repeating.
    const bool repeating = above1(PARI::SEW_PATTERN_REPEAT_REMAINDER) || above1(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    // Reached with an idle chain while securing is still linked as active: the press then means
    // cancel, and the reset comes before the cancel event.
    bool securing = false;
    if (readSecuringLink(securing) && securing) {
        controller.resetFunctionChains();
        chain->receiveEvSwcCancelFunctionChainSecuring();
        return;
    }
    // A pending single mode insertion is released first, then the chain is primed, and only then
    // may it start. With repeats left it stays primed without a start event.
    controller.releaseInsertSecuringStitchesInSingleMode();
    chain->receiveEvSWCPrimeFunctionChain(2, false);
    if (!repeating)
        chain->receiveEvSwcStartFunctionChainSecuring(-1);
}

CInOpFunctionChainPatternTemporaryBreakAtEnd::CInOpFunctionChainPatternTemporaryBreakAtEnd(
    ISewingController& controller)
    : CInOperation(controller)
    , mChain(securingChain())
{
    if (mChain == nullptr)
        TCSI::assertFailed("swc/cinopfunctionchainpatterntemporarybreakatend", 64);
}

// Copies only those settings that are published with a value. The others stay out of the set, so
// nothing is invented here for a missing one.
void CInOpFunctionChainPatternTemporaryBreakAtEnd::execute()
{
    PARI::CRwParamSet set;
    for (const PARI::PARAM_ID id :
        { PARI::SEW_SECURING_STITCH_MODE, PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH,
            PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT, PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT,
            PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE }) {
        const PARI::CParameterPtr published = PARI::getParameter(id);
        if (effectiveValue(published) != nullptr)
            set.addParameter(published);
    }
    startSecuringFunctionChain(mChain, set, 1);
}

CInOpFunctionChainFootControllerBackKick::CInOpFunctionChainFootControllerBackKick(ISewingController& controller)
    : CInOperation(controller)
    , mChain(dynamic_cast<CSwcFunctionChainFootControllerBackKick*>(
          controller.getItsFunctionChainFootControllerBackKick()))
{
    // Also reached when the controller returns a chain of another type, since the cast then gives
    // null.
    if (mChain == nullptr)
        TCSI::assertFailed("swc/cinopfunctionchainfootcontrollerbackkick", 69);
}

void CInOpFunctionChainFootControllerBackKick::execute()
{
    ISewingController& controller = getController();
    // With the start-stop setting at 1 the back kick does nothing. An unpublished setting does not
    // block it.
    std::int32_t startStop = 0;
    if (publishedInt(PARI::MSS_START_STOP_WITH_FC, startStop) && startStop == 1)
        return;
    // Mode 1 is the default, so an unpublished mode toggles the needle. The chain is used for mode
    // 2 alone, and any other mode is ignored.
    std::int32_t mode = 1;
    publishedInt(PARI::FOOT_CONTROLLER_BACKWARD_MODE, mode);
    if (mode == 1) {
        controller.doReleaseNeedleToggle();
        return;
    }
    CSwcFunctionChainFootControllerBackKick* chain = mChain;
    if (mode != 2 || chain == nullptr || CSWCHelper::getProcessor() == nullptr || !controller.isInSewingMode())
        return;
    // The second kick during active securing cancels it: the chains are reset first, then this
    // chain is told.
    bool securing = false;
    if (readSecuringLink(securing) && securing) {
        controller.resetFunctionChains();
        chain->receiveEvSwcCancelFunctionChainFootControllerBackKick();
        return;
    }
    controller.releaseInsertSecuringStitchesInSingleMode();
    // The chain is started for the pattern that is current at the time of the kick.
    chain->receiveEvSwcStartFunctionChainFootControllerBackKick(CSWCHelper::getCurrentPatternIndex());
}

void CInOpInsertSecuringStitchesOnThreadCutterStarted::onParameterChanged(PARI::CParameterPtr parameter)
{
    // Only a real bool that is true inserts the command; a numeric 1 does not.
    const PARI::CVariant* held = effectiveValue(parameter);
    if (held != nullptr && held->getType() == PARI::BOOL && held->getBool())
        getController().insertTieUpCommand();
    // The base class gets the parameter whether or not a command was inserted. It is moved away
    // here, so neither it nor held may be used afterwards.
    CInOperation::onParameterChanged(std::move(parameter));
}

void CInOpTieUpStitchesEnabled::onParameterChanged(PARI::CParameterPtr parameter)
{
    bool enabled = false;
    if (!readBool(parameter, enabled, "CInOpTieUpStitchesEnabled::onParameterChanged"))
        return;
    // Switching off forces a feed step. Switching on releases the stitches only if a tie-up has
    // been requested, and otherwise has no effect.
    ISewingController& controller = getController();
    if (!enabled)
        controller.doForcedFeedStep(true);
    else if (controller.isTieUpRequested())
        controller.releaseTieUpStitches();
}

void CInOpInsertTieUpStitches::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (parameter.isNull())
        return;
    // Recognises the notice this operation sent itself, by id and default layer value. Without
    // this check its return would release the stitches again and send another notice.
    if (!mOwnNotice.isNull() && parameter->getId() == mOwnNotice->getId()
        && parameter->getValue(PARI::LAYER_DEFAULT, false) == mOwnNotice->getValue(PARI::LAYER_DEFAULT, false)) {
        // Forgotten after one match, so a later request with the same count is treated as new:
        // after a request for 3 and its returning notice, the next 3 is carried out.
        mOwnNotice.reset();
        return;
    }
    const PARI::CVariant* held = effectiveValue(parameter);
    // A missing or non-numeric value becomes 0, which skips both releases below but still reaches
    // the processor.
    const std::int32_t count = held != nullptr && held->isNumeric() ? held->getInt() : 0;
    ISewingController& controller = getController();
    if (parameter->getId() == PARI::SEW_TIE_UP_STITCHES && count > 0) {
        controller.releaseConfiguredTieUpStitches(0);
        // Stored before sending, so the notice is recognised even if it arrives while send is
        // still running.
        mOwnNotice = intParameter(PARI::SEW_TIE_UP_STITCHES, count);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(mOwnNotice);
    } else if (parameter->getId() == PARI::ZEL_TIE_UP_STITCHES && count > 0) {
        // This id releases the given count itself, where the other passes 0, and only when the
        // enabling parameter is published as a true bool.
        const PARI::CParameterPtr enabledParameter = PARI::getParameter(PARI::ZEL_TIE_UP_STITCHES_ENABLED);
        const PARI::CVariant* enabled = effectiveValue(enabledParameter);
        if (enabled != nullptr && enabled->getType() == PARI::BOOL && enabled->getBool())
            controller.releaseConfiguredTieUpStitches(count);
    }
    // Reached by every parameter except null and the operation's own notice, whether or not
    // stitches were released.
    handToProcessor(parameter);
}

} // namespace SWC

/*
 * Turns changes of the processor's control links (the onCL handlers) and state outputs (the onSO
 * handlers) into calls on the sewing controller, published parameters and requests to change other
 * parameters. A handler typically looks up the link or output of its key, picks or builds the
 * parameter to show, makes it the current parameter and publishes it. The current parameter is
 * shared with the base class, so a step that sets it also replaces what an earlier step left
 * there. Values are altered on clones, not on the links themselves. The last speed limit is
 * remembered between calls, so that an unchanged limit is not sent again.
 */
#include "swc/swc/coutopmachinesetting.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/iswclmssensorcb.h"
#include "swc/swc/swcparametervalue.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>
#include <string>

namespace SWC {

namespace {

    // Dereferences the pointer, so callers check for null first. The clone lets them change a
    // value for display or sending without writing into the parameter that the link refers to.
    PARI::CParameterPtr copyOf(const PARI::CParameterPtr& parameter) { return PARI::CParameterPtr(parameter->clone()); }

} // namespace

// ---------------------------------------------------------------------------

void COutOpSewingSpeed::adjustParameter(PARI::CParameterPtr& parameter)
{
    // The maximum is read here, before combination mode swaps the parameter for one built from an
    // id and a value alone.
    const PARI::CVariant* value = effectiveValue(parameter);
    const PARI::CVariant* maximumValue = parameter.isNull() ? nullptr : parameter->getMaxValue();
    if (value == nullptr || !value->isNumeric() || maximumValue == nullptr || !maximumValue->isNumeric()) {
        TCSI::assertFailed("swc/coutopmachinesetting", __LINE__);
        return;
    }
    std::int32_t speed = value->getInt();
    const std::int32_t maximum = maximumValue->getInt();
    ISewingController& controller = getController();
    if (controller.isCombinationMode()) {
        // The presets stand when there is no processor or when it leaves them untouched. Only the
        // first of the two speeds is used.
        std::int32_t combination = 3000;
        std::int32_t second = 3000;
        if (USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor())
            processor->getMaxSpeedOfCombination(combination, second, false);
        speed = combination;
        // Replaces the caller's pointer, so publishAdjusted shows the combination's speed and not
        // the link's value.
        parameter = PARI::CParameterPtr(new PARI::CParameter(parameter->getId(), new PARI::CVariant(speed)));
    }
    const CSwcConfiguration* configuration = controller.getItsCSwcConfiguration();
    // The speed is still published by the caller. Going through onScopeLeft also clears the
    // remembered limit, so the next real limit is sent even if it equals the one before.
    if (configuration != nullptr && configuration->MyIgnoreSpeedRestrictions()) {
        onScopeLeft();
        return;
    }
    // A speed of 1200 with a maximum of 1000 gives 1000, and 900 with the same maximum gives 900.
    // The published parameter keeps the unbounded speed.
    const std::int32_t restriction = std::min(maximum, speed);
    if (restriction == mLastRestriction)
        return;
    mLastRestriction = restriction;
    controller.doSetSpeedRestriction(restriction);
}

// Publishes even when adjustParameter sends no new limit, because an unchanged restriction says
// nothing about whether the shown parameter changed.
bool COutOpSewingSpeed::publishAdjusted(PARI::PARAM_ID key)
{
    const PARI::CParameterPtr link = COutOperation::controlLinkOf(key);
    if (link.isNull())
        return false;
    PARI::CParameterPtr copy = copyOf(link);
    if (copy.hasValue())
        adjustParameter(copy);
    setCurrentParameter(copy);
    publishCurrentParameter();
    return true;
}

void COutOpSewingSpeed::onCLExitScope(PARI::PARAM_ID key)
{
    // The base exit comes first. If a link for the key can still be found afterwards, its speed is
    // applied and published again, otherwise the restriction is revoked.
    COutOperation::onCLExitScope(key);
    if (!publishAdjusted(key))
        onScopeLeft();
}

void COutOpSewingSpeed::onScopeLeft()
{
    // Forgotten, so that the same limit is applied again after the revoke.
    mLastRestriction = 0;
    getController().doRevokeSpeedRestriction();
}

// ---------------------------------------------------------------------------

void COutOpSewingToolNotification::recommend(PARI::PARAM_ID key)
{
    if (key == PARI::ZEL_PRESSER_FOOT_RECOMMENDATION)
        updatePresserFootRecommendation();
    // Keys other than these three foot keys, such as the needle recommendation, end here without
    // any effect.
    if (key != PARI::ZEL_PRESSER_FOOT_RECOMMENDATION && key != PARI::ZEL_PRESSER_FOOT_ALTERNATIVES
        && key != PARI::ZEL_PRESSER_FOOT_ACCESSORIES)
        return;
    ISwcLMSSensorCB* sensor = getController().getItsCSwcLMSSensorCB();
    if (sensor != nullptr && CSWCHelper::isLmsPresserFootPossible())
        sensor->signalPresserFootIsPossible();
}

void COutOpSewingToolNotification::publishTools(PARI::PARAM_ID key)
{
    // Loads the current parameter that the intersection below reads, so it has to run first. For
    // the foot recommendation nothing more is done.
    fetchStateOutput(key);
    if (key == PARI::ZEL_PRESSER_FOOT_RECOMMENDATION)
        return;
    std::string tools;
    // Keeps the entries that both lists share: "3A,9" against the available feet "1,3A,5" leaves
    // "3A". Without a published list of feet the comparison is made with an empty text.
    CSWCHelper::intersectParameterList(
        tools, getCurrentParameter(), publishedText(PARI::ZEL_PRESSER_FOOT_AVAILABLE_NAMES, ""));
    publish(key, new PARI::CVariant(tools));
}

// ---------------------------------------------------------------------------

void COutOpThreadTension::update()
{
    // The update comes before the notification. The base handler is not called, so publishing the
    // tension is left to the controller.
    getController().doUpdateThreadTension();
    getController().notifyThreadTension();
}

void COutOpThreadTension::onCLExitScope(PARI::PARAM_ID key)
{
    COutOperation::onCLExitScope(key);
    getController().doUpdateThreadTension();
}

// ---------------------------------------------------------------------------

void COutOpThreadTensionStrategy::select(PARI::PARAM_ID key)
{
    // Virtual, so the four handlers below also serve the directional variant, which replaces just
    // this step. The handlers call it before the base step.
    getController().selectStitchTypeShifter(COutOperation::stateOutputOf(key));
}

void COutOpThreadTensionStrategy::onSOChangeScope(PARI::PARAM_ID key)
{
    select(key);
    // Scope changes and scope entries use the base class's value-change step, so all three events
    // are handled alike.
    COutOperation::onSOChangeValue(key);
}

void COutOpThreadTensionStrategy::onSOChangeValue(PARI::PARAM_ID key)
{
    select(key);
    COutOperation::onSOChangeValue(key);
}

void COutOpThreadTensionStrategy::onSOEnterScope(PARI::PARAM_ID key)
{
    select(key);
    COutOperation::onSOChangeValue(key);
}

void COutOpThreadTensionStrategy::onSOExitScope(PARI::PARAM_ID key)
{
    select(key);
    COutOperation::onSOExitScope(key);
}

void COutOpThreadTensionStrategyDirectionalSewing::select(PARI::PARAM_ID key)
{
    // Without a fabric feed in X no shifter is selected, but the inherited handlers still run
    // their base step.
    if (getController().hasFabricFeedX())
        getController().selectStitchPatternShifter(COutOperation::stateOutputOf(key));
}

// ---------------------------------------------------------------------------

bool COutOpPresserFootPressure::applyPressure()
{
    // Filled by the helper with the parameter that supplied the pressure. It can stay null while a
    // pressure is still returned, so the worker is updated before the check, and false lets the
    // handler fall back to the base step.
    PARI::CParameterPtr from;
    getController().doUpdatePresserFootPressure(CSWCHelper::getEffectivePresserFootPressure(from));
    if (from.isNull())
        return false;
    // The source may have another id than the handler's key: a dedicated pressure in force is
    // published under the dedicated id even when the general pressure changed.
    setCurrentParameter(from);
    publishCurrentParameter();
    return true;
}

void COutOpPresserFootPressure::onCLChangeRange(PARI::PARAM_ID key)
{
    if (!applyPressure())
        COutOperation::onCLChangeRange(key);
}

void COutOpPresserFootPressure::onCLChangeScope(PARI::PARAM_ID key)
{
    if (!applyPressure())
        COutOperation::onCLChangeScope(key);
}

void COutOpPresserFootPressure::onCLChangeValue(PARI::PARAM_ID key)
{
    if (!applyPressure())
        COutOperation::onCLChangeValue(key);
}

void COutOpPresserFootPressure::onCLEnterScope(PARI::PARAM_ID key)
{
    if (!applyPressure())
        COutOperation::onCLEnterScope(key);
}

// ---------------------------------------------------------------------------

void COutOpDedicatedPresserFootPressure::pressureStep()
{
    const PARI::CParameterPtr dedicated = COutOperation::controlLinkOf(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
    const PARI::CParameterPtr pressure = COutOperation::controlLinkOf(PARI::SEW_PRESSER_FOOT_PRESSURE);
    double user = 0.0;
    double current = 0.0;
    // Both links and both readings are needed to show the dedicated pressure in place of the
    // general one. If one is lacking, the general link is published as it is, or nothing when that
    // is null too.
    if (!dedicated.isNull() && !pressure.isNull() && readLayerValue(dedicated, PARI::LAYER_USER, user)
        && readDoubleValue(dedicated, current)) {
        // The clone keeps the general pressure's id while its temporary and User values come from
        // the dedicated one. With a general 2.0 and a dedicated User value of 3.0 in force,
        // listeners to the general pressure see 3.
        PARI::CParameterPtr shown = copyOf(pressure);
        shown->setTempValue(new PARI::CVariant(static_cast<float>(current)));
        shown->setUserFloat(static_cast<float>(user));
        setCurrentParameter(shown);
        publishCurrentParameter();
    } else if (!pressure.isNull()) {
        setCurrentParameter(pressure);
        publishCurrentParameter();
    }
    PARI::CParameterPtr from;
    // Runs whichever branch was taken, so the worker gets the pressure in force even when nothing
    // was published. The source parameter is not needed here.
    getController().doUpdatePresserFootPressure(CSWCHelper::getEffectivePresserFootPressure(from));
}

void COutOpDedicatedPresserFootPressure::onCLChangeRange(PARI::PARAM_ID key)
{
    // The base step comes first because pressureStep may replace the current parameter with the
    // general pressure. The other handlers of this class keep the same order.
    COutOperation::onCLChangeRange(key);
    pressureStep();
}

void COutOpDedicatedPresserFootPressure::onCLChangeScope(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeScope(key);
    pressureStep();
}

void COutOpDedicatedPresserFootPressure::onCLChangeValue(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeValue(key);
    pressureStep();
}

void COutOpDedicatedPresserFootPressure::onCLEnterScope(PARI::PARAM_ID key)
{
    COutOperation::onCLEnterScope(key);
    const PARI::CParameterPtr dedicated = COutOperation::controlLinkOf(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
    const PARI::CParameterPtr pressure = COutOperation::controlLinkOf(PARI::SEW_PRESSER_FOOT_PRESSURE);
    if (!dedicated.isNull() && !pressure.isNull()) {
        // Its own User value, else the general pressure, else its own value.
        const PARI::CVariant* source = nullptr;
        if (dedicated->hasLayerValue(PARI::LAYER_USER))
            source = dedicated->getValue(PARI::LAYER_USER, false);
        if (source == nullptr || source->isEmpty())
            source = effectiveValue(pressure);
        if (source == nullptr)
            source = effectiveValue(dedicated);
        if (source != nullptr && source->isNumeric()) {
            // Sends the start value as a temporary value on a clone. With no User value and a
            // general pressure of 2.0, the processor receives the dedicated parameter with 2.0.
            PARI::CParameterPtr copy = copyOf(dedicated);
            copy->setTempValue(new PARI::CVariant(source->getFloat()));
            sendToProcessor(copy);
        }
    }
    pressureStep();
}

// ---------------------------------------------------------------------------

void COutOpPatternNeedsFeedDogInactive::followOutput(PARI::PARAM_ID key)
{
    COutOperation::onSOChangeValue(key);
    bool needsInactive = false;
    // The meaning is inverted: an output of true asks for "up" to be false. An unreadable output
    // sends no request, so the previous one stands.
    if (readBoolValue(COutOperation::stateOutputOf(key), needsInactive))
        mSender.sendBool(PARI::ZEL_FEED_DOG_IS_UP, !needsInactive);
}

void COutOpPatternNeedsFeedDogInactive::onSOExitScope(PARI::PARAM_ID key)
{
    COutOperation::onSOExitScope(key);
    // Asks for the feed dog to be up again whatever the last output was, since no later output
    // would withdraw an earlier request to go down.
    mSender.sendBool(PARI::ZEL_FEED_DOG_IS_UP, true);
}

// ---------------------------------------------------------------------------

void COutOpUpperFeedY::onCLChangeRange(PARI::PARAM_ID key)
{
    // Each handler of this class runs its base step before it refreshes the stitch.
    COutOperation::onCLChangeRange(key);
    refreshCurrentStitch(key, false, -1);
}

void COutOpUpperFeedY::onCLChangeScope(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeScope(key);
    refreshCurrentStitch(key, false, -1);
}

void COutOpUpperFeedY::onCLChangeValue(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeValue(key);
    refreshCurrentStitch(key, false, -1);
}

void COutOpUpperFeedY::onCLEnterScope(PARI::PARAM_ID key)
{
    COutOperation::onCLEnterScope(key);
    refreshCurrentStitch(key, false, -1);
}

} // namespace SWC

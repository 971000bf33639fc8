/*
 * Publishes the geometry of patterns and combinations, and before or after that triggers the
 * recomputation the change calls for. A notice typically reads the control link, refreshes the
 * current stitch and snapshot, and then hands over to the base class, which fetches the link again
 * and publishes it. The scale operations publish fitted copies instead, and keep the pattern scale
 * and the combination scale in step by sending both. A refresh takes either the current pattern's
 * index or -1, which the combination-wide keys use because no single pattern is meant.
 */
#include "swc/swc/coutopgeometry.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <cmath>

namespace SWC {

namespace {

    // A control link of another id than its key is the processor's fault.
    PARI::CParameterPtr checkedLink(PARI::PARAM_ID key, const char* source)
    {
        PARI::CParameterPtr found = COutOperation::controlLinkOf(key);
        if (!found.isNull() && found->getId() != key)
            TCSI::assertFailed(source, __LINE__);
        return found;
    }

    // Writes the three results only after every check has passed; a missing or non-numeric value
    // or limit gives false and leaves the caller's numbers as they were.
    bool numericLimits(const PARI::CParameterPtr& parameter, double& value, double& minimum, double& maximum)
    {
        const PARI::CVariant* held = effectiveValue(parameter);
        if (held == nullptr || !held->isNumeric())
            return false;
        const PARI::CVariant* low = parameter->getMinValue();
        const PARI::CVariant* high = parameter->getMaxValue();
        if (low == nullptr || high == nullptr || !low->isNumeric() || !high->isNumeric())
            return false;
        value = held->getDouble();
        minimum = low->getDouble();
        maximum = high->getDouble();
        return true;
    }

    PARI::CParameterPtr ranged(PARI::PARAM_ID id, double value, double minimum, double maximum)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(value)),
            new PARI::CVariant(static_cast<float>(minimum)), new PARI::CVariant(static_cast<float>(maximum))));
    }

    // The scale of an axis over the combination, as the helper works it
    // out; 1 within 0..1 when it has none.
    void combinationWideScale(PARI::PARAM_ID patternScale, double& value, double& minimum, double& maximum)
    {
        PARI::CParameterPtr scale = ranged(patternScale, 0.0, 0.0, 0.0);
        if (CSWCHelper::getProcessor() != nullptr)
            CSWCHelper::getCombinationScaleRange(scale);
        // 0 within 0..1000 is the helper's answer when no pattern has a scale.
        const bool none = numericLimits(scale, value, minimum, maximum) && value == 0.0 && minimum == 0.0
            && std::fabs(maximum - 1000.0) < 0.001;
        // For example, 0 within 0..1000 becomes 1 within 0..1, while 0.5 within 0..1000 is a real
        // scale and is kept.
        if (none || !numericLimits(scale, value, minimum, maximum)) {
            value = 1.0;
            minimum = 0.0;
            maximum = 1.0;
        }
    }

    PARI::PARAM_ID patternScaleOf(PARI::PARAM_ID key)
    {
        // Accepts the pattern or the combination scale of an axis; a key that is neither of the X
        // ones counts as Y.
        return key == PARI::SEW_SCALE_X || key == PARI::SEW_COMBINATION_SCALE_X ? PARI::SEW_SCALE_X : PARI::SEW_SCALE_Y;
    }

    void requestPostProcessing(ISewingController& controller)
    {
        // A controller whose stitch manager is absent or of another type gets no request.
        if (auto* manager = dynamic_cast<CStitchManager*>(controller.getItsCStitchManager()))
            manager->requestPostProcessing(false);
    }

    std::int32_t currentPattern() { return CSWCHelper::getCurrentPatternIndex(); }

} // namespace

// ---------------------------------------------------------------------------

PARI::CParameterPtr COutOpScaleXY::takeScale(PARI::PARAM_ID key)
{
    const PARI::CParameterPtr found = checkedLink(key, "swc/coutopscalexy");
    if (found.isNull())
        return {};
    // Rounding, the tension strategies and the clamping below work on a clone, not on the
    // parameter the lookup returned.
    PARI::CParameterPtr rounded(found->clone());
    fitToResolution(rounded);
    ISewingController& controller = getController();
    controller.applyThreadTensionStrategies(rounded);
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    // The three numbers hold the combination's scale just for the publish below; the next
    // numericLimits() call overwrites them with the pattern's own.
    combinationWideScale(patternScaleOf(key), value, minimum, maximum);
    controller.addChangedParameter(
        ranged(key == PARI::SEW_SCALE_X ? PARI::SEW_COMBINATION_SCALE_X : PARI::SEW_COMBINATION_SCALE_Y, value, minimum,
            maximum));
    // Clamping comes last, so a value that rounding carried past a limit still goes out in range:
    // 1.26 within 0.5..1.25 is sent as 1.25. Without numeric limits the value stays as it is.
    if (numericLimits(rounded, value, minimum, maximum)) {
        if (value < minimum)
            rounded->setTempFloat(static_cast<float>(minimum));
        else if (value > maximum)
            rounded->setTempFloat(static_cast<float>(maximum));
    }
    return rounded;
}

void COutOpScaleXY::changed(PARI::PARAM_ID key)
{
    // With no control link the current parameter becomes null: the stitch is still refreshed, but
    // the publish at the end sends nothing.
    setCurrentParameter(takeScale(key));
    refreshCurrentStitch(key, false, currentPattern());
    publishCurrentParameter();
}

void COutOpScaleXY::onCLEnterScope(PARI::PARAM_ID key)
{
    // Done before the link is looked up, so entering the X scale resets the speed limit even if
    // there is no link to publish.
    if (key == PARI::SEW_SCALE_X)
        getController().resetMySpeedLimit();
    setCurrentParameter(takeScale(key));
    if (getCurrentParameter().isNull())
        return;
    publishCurrentParameter();
    getController().setStateOfVirtualFunction(key, true);
}

// ---------------------------------------------------------------------------

void COutOpCombinationScaleXY::changed(PARI::PARAM_ID key)
{
    // The link must hold a numeric value and limits, but its own numbers are not sent. With a link
    // of 2 within 1..3 and a combination-wide scale of 1.2 within 0.5..1.5, both the pattern scale
    // and the combination scale go out as 1.2 within 0.5..1.5.
    const PARI::CParameterPtr found = controlLinkOf(key);
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    if (numericLimits(found, value, minimum, maximum)) {
        combinationWideScale(patternScaleOf(key), value, minimum, maximum);
        getController().addChangedParameter(ranged(patternScaleOf(key), value, minimum, maximum));
        PARI::CParameterPtr copy(found->clone());
        copy->setMinValue(new PARI::CVariant(static_cast<float>(minimum)));
        copy->setMaxValue(new PARI::CVariant(static_cast<float>(maximum)));
        copy->setTempFloat(static_cast<float>(value));
        setCurrentParameter(copy);
        publishCurrentParameter();
    }
    // Runs even when the link was unusable, and names neither a key nor a pattern, since the scale
    // spans the whole combination.
    refreshCurrentStitch(PARI::kNoParameter, false, -1);
}

void COutOpCombinationScaleXY::onCLEnterScope(PARI::PARAM_ID key)
{
    changed(key);
    // Both switches start as false with the scale and lose their value again on exit. Each
    // publish() replaces the current parameter, so afterwards it is the width switch and no longer
    // the scale.
    publish(PARI::SEW_MAKE_SAME_LENGTH, new PARI::CVariant(false));
    publish(PARI::SEW_MAKE_SAME_WIDTH, new PARI::CVariant(false));
}

void COutOpCombinationScaleXY::onCLExitScope(PARI::PARAM_ID key)
{
    COutOperation::onCLExitScope(key);
    publish(PARI::SEW_MAKE_SAME_LENGTH, nullptr);
    publish(PARI::SEW_MAKE_SAME_WIDTH, nullptr);
}

// ---------------------------------------------------------------------------

COutOpUpdateSnapShot::COutOpUpdateSnapShot(ISewingController& controller, bool reset)
    : COutOperation(controller)
    , mReset(reset)
{
}

void COutOpUpdateSnapShot::refresh(PARI::PARAM_ID key)
{
    // Called ahead of the base behaviour by each override below. Notices that are not overridden,
    // such as scope changes, are published without a refresh.
    refreshCurrentStitch(key, false, mReset ? -1 : currentPattern());
}

void COutOpUpdateSnapShot::onCLChangeRange(PARI::PARAM_ID key)
{
    refresh(key);
    COutOperation::onCLChangeRange(key);
}

void COutOpUpdateSnapShot::onCLChangeValue(PARI::PARAM_ID key)
{
    refresh(key);
    COutOperation::onCLChangeValue(key);
}

void COutOpUpdateSnapShot::onCLEnterScope(PARI::PARAM_ID key)
{
    refresh(key);
    COutOperation::onCLEnterScope(key);
}

void COutOpUpdateSnapShot::onCLExitScope(PARI::PARAM_ID key)
{
    refresh(key);
    COutOperation::onCLExitScope(key);
}

void COutOpUpdateSnapShot::onSOChangeRange(PARI::PARAM_ID key)
{
    refresh(key);
    COutOperation::onSOChangeRange(key);
}

void COutOpUpdateSnapShot::onSOChangeValue(PARI::PARAM_ID key)
{
    refresh(key);
    COutOperation::onSOChangeValue(key);
}

// ---------------------------------------------------------------------------

void COutOpRestrictedRangeX::onCLChangeRange(PARI::PARAM_ID key)
{
    // Uses -1 rather than the current pattern, so the refresh is not tied to one pattern's index.
    refreshCurrentStitch(key, false, -1);
    COutOperation::onCLChangeRange(key);
}

void COutOpRestrictedRangeX::onCLChangeValue(PARI::PARAM_ID key)
{
    refreshCurrentStitch(key, false, -1);
    COutOperation::onCLChangeValue(key);
}

// ---------------------------------------------------------------------------

void COutOpMirrorHorizontal::onCLChangeValue(PARI::PARAM_ID key)
{
    // A pattern mirror restarts the combination at level 1 and a segment mirror at level 2;
    // another key, or a starter of another type, restarts nothing.
    auto* starter = dynamic_cast<CSwcCombinationStarter*>(getController().getItsCSwcCombinationStarter());
    if (starter != nullptr && key == PARI::SEW_PATTERN_MIRROR_HORIZONTAL)
        starter->startAtLevel(1);
    else if (starter != nullptr && key == PARI::SEW_SEGMENT_MIRROR_HORIZONTAL)
        starter->startAtLevel(2);
    // The mirrored offset is the offset seen from the other side.
    const PARI::CParameterPtr offset = controlLinkOf(PARI::SEW_OFFSET_X);
    // The offset is sent although its own link gave no notice; without an offset link this step is
    // skipped.
    if (!offset.isNull())
        getController().addChangedParameter(offset);
    refreshCurrentStitch(key, false, -1);
    COutOperation::onCLChangeValue(key);
}

void COutOpMirrorVertical::onCLChangeValue(PARI::PARAM_ID key)
{
    requestPostProcessing(getController());
    COutOperation::onCLChangeValue(key);
}

void COutOpResizeXY::onCLChangeValue(PARI::PARAM_ID key)
{
    requestPostProcessing(getController());
    COutOperation::onCLChangeValue(key);
}

// ---------------------------------------------------------------------------

bool COutOpOrientationAngle::isConnectingPattern()
{
    std::int32_t type = 0;
    // A pattern type that is missing or unreadable counts as not connecting, so the angle is then
    // handled as usual.
    return readIntValue(stateOutputOf(PARI::SEW_PATTERN_TYPE), type) && type == 44;
}

bool COutOpOrientationAngle::turn(PARI::PARAM_ID key)
{
    ISewingController& controller = getController();
    if (!controller.hasFabricFeedX())
        return false;
    controller.updateSidewayMotion(false);
    controller.setClutchInvolvementEnabled(false);
    updatePresserFootRecommendation();
    // The combination's angle concerns every pattern and refreshes with -1; a pattern's own angle
    // refreshes from the current pattern.
    refreshCurrentStitch(key, false, key == PARI::SEW_COMBINATION_ORIENTATION_ANGLE ? -1 : currentPattern());
    controller.setMaxDifferenceCoordsRecalculation(false);
    controller.setClutchInvolvementEnabled(false);
    // Looked up anew and passed on as a clone, so the receiver does not get the looked-up object
    // itself. Without a link, as may happen on an exit, it gets a null parameter.
    const PARI::CParameterPtr angle = controlLinkOf(key);
    controller.notifyStitchPatternParameter(
        angle.isNull() ? PARI::CParameterPtr() : PARI::CParameterPtr(angle->clone()));
    controller.notifyThreadTension();
    return true;
}

void COutOpOrientationAngle::onCLChangeScope(PARI::PARAM_ID key)
{
    if (!turn(key))
        return;
    // A connecting pattern turns the scope change into an exit: the key's function goes off and
    // the key is published without a value. The recomputation in turn() has been done by then in
    // either case.
    if (isConnectingPattern())
        COutOperation::onCLExitScope(key);
    else
        COutOperation::onCLChangeScope(key);
}

void COutOpOrientationAngle::onCLChangeValue(PARI::PARAM_ID key)
{
    if (turn(key))
        COutOperation::onCLChangeValue(key);
}

void COutOpOrientationAngle::onCLEnterScope(PARI::PARAM_ID key)
{
    if (!turn(key))
        return;
    // Same choice as for a scope change, so entering a connecting pattern never switches the
    // angle's function on.
    if (isConnectingPattern())
        COutOperation::onCLExitScope(key);
    else
        COutOperation::onCLEnterScope(key);
}

void COutOpOrientationAngle::onCLExitScope(PARI::PARAM_ID key)
{
    if (turn(key))
        COutOperation::onCLExitScope(key);
}

// ---------------------------------------------------------------------------

bool COutOpBalanceX::step(PARI::PARAM_ID key)
{
    if (!getController().hasFabricFeedX())
        return false;
    getController().updateSidewayMotion(false);
    // Refreshed before the answer, so the stitch is up to date when the base class publishes the
    // balance.
    refreshCurrentStitch(key, false, currentPattern());
    return true;
}

// ---------------------------------------------------------------------------

bool COutOpDistortionX::step(PARI::PARAM_ID key)
{
    ISewingController& controller = getController();
    if (!controller.hasFabricFeedX())
        return false;
    // This step also runs on an exit. If the link holds no value by then, motion, clutch and foot
    // are left alone, but the stitch is still refreshed.
    if (effectiveValue(controlLinkOf(key)) != nullptr) {
        controller.updateSidewayMotion(false);
        controller.setClutchInvolvementEnabled(false);
        updatePresserFootRecommendation();
    }
    refreshCurrentStitch(key, false, currentPattern());
    return true;
}

// ---------------------------------------------------------------------------

bool COutOpCombinationDistortionX::step(PARI::PARAM_ID key)
{
    ISewingController& controller = getController();
    if (!controller.hasFabricFeedX())
        return false;
    double distortion = 0.0;
    if (readDoubleValue(controlLinkOf(key), distortion)) {
        // The sign does not matter: 0.5 and -0.5 both update the motion and clutch, while 0.00005
        // counts as no distortion. The foot recommendation is renewed for any readable value, so
        // it also follows a return to zero.
        if (std::fabs(distortion) > 0.0001) {
            controller.updateSidewayMotion(false);
            controller.setClutchInvolvementEnabled(false);
        }
        updatePresserFootRecommendation();
    }
    refreshCurrentStitch(key, false, -1);
    return true;
}

bool COutOpCombinationDistortionY::step(PARI::PARAM_ID key)
{
    // Needs no fabric-feed-X axis, unlike the X distortion, and so never drops a notice.
    refreshCurrentStitch(key, false, -1);
    return true;
}

// ---------------------------------------------------------------------------

namespace {

    bool isBalanceKey(PARI::PARAM_ID key)
    {
        return key == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X || key == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y;
    }

    PARI::PARAM_ID offsetOfBalance(PARI::PARAM_ID balance)
    {
        return balance == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X ? PARI::SEW_CHANGE_PATTERN_OFFSET_X
                                                                    : PARI::SEW_CHANGE_PATTERN_OFFSET_Y;
    }

    PARI::PARAM_ID balanceOfOffset(PARI::PARAM_ID offset)
    {
        return offset == PARI::SEW_CHANGE_PATTERN_OFFSET_X ? PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X
                                                           : PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y;
    }

    bool isOffsetSet(PARI::PARAM_ID offset)
    {
        std::int32_t value = 0;
        // A missing or unreadable offset counts as not set, just like 0.
        return readIntValue(COutOperation::controlLinkOf(offset), value) && value != 0;
    }

} // namespace

void COutOpChangePatternOffset::refreshSnapShot() { refreshStitchSnapShot(currentPattern()); }

bool COutOpChangePatternOffset::checkOffset(PARI::PARAM_ID offset)
{
    // With an X offset of 3 and a Y offset of 0, the call without an axis gives true. Asked for Y
    // alone it gives false, and then the balances of both axes are cleared below.
    const bool set = offset != PARI::kNoParameter
        ? isOffsetSet(offset)
        : isOffsetSet(PARI::SEW_CHANGE_PATTERN_OFFSET_X) || isOffsetSet(PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
    if (set)
        return true;
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    for (const PARI::PARAM_ID balance :
        { PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y }) {
        // Without a processor there is nothing to set to 0, but both balance keys are still
        // published as left.
        if (processor != nullptr)
            processor->setControlLinkValue(
                PARI::CParameterPtr(new PARI::CParameter(balance, new PARI::CVariant(std::int32_t { 0 }))), nullptr,
                false, false, false, PARI::LAYER_TEMP);
        COutOperation::onCLExitScope(balance);
    }
    return false;
}

void COutOpChangePatternOffset::changed(PARI::PARAM_ID key)
{
    if (isBalanceKey(key)) {
        // With no offset set, checkOffset() has already published the balance as left; going on
        // would bring it back with a value.
        if (!checkOffset())
            return;
    } else {
        // Called for its effect on the balances; the answer is not needed, because an offset is
        // published even when it is 0. An offset going from 3 to 0 with the other axis unset first
        // clears both balances and then goes out as 0.
        checkOffset();
    }
    refreshSnapShot();
    COutOperation::onCLChangeValue(key);
}

void COutOpChangePatternOffset::onCLEnterScope(PARI::PARAM_ID key)
{
    // An offset enters unconditionally, a balance only if the offset of its own axis is set. The
    // snapshot is refreshed in both cases.
    if (!isBalanceKey(key) || checkOffset(offsetOfBalance(key)))
        COutOperation::onCLEnterScope(key);
    refreshSnapShot();
}

void COutOpChangePatternOffset::onCLExitScope(PARI::PARAM_ID key)
{
    COutOperation::onCLExitScope(key);
    // A leaving offset takes the balance of its own axis along; the other axis keeps its balance.
    if (!isBalanceKey(key))
        COutOperation::onCLExitScope(balanceOfOffset(key));
}

// ---------------------------------------------------------------------------

bool COutOpOffsetX::step(PARI::PARAM_ID key)
{
    const PARI::CParameterPtr offset = checkedLink(key, "swc/coutopoffsetx");
    // Answers true without a link too, so the base class still handles the notice; on an exit this
    // lets the key leave after its link is gone.
    if (offset.isNull())
        return true;
    getController().applyThreadTensionStrategies(offset);
    setCurrentParameter(offset);
    refreshCurrentStitch(key, false, currentPattern());
    publishCurrentParameter();
    return true;
}

// ---------------------------------------------------------------------------

void COutOpBaselinePosition::checkBaseline()
{
    double position = 0.0;
    // Compares with the baseline of the last reset, not of the last notice, so small shifts add
    // up. Starting from 0, a move to 0.0006 is ignored and mBaseline stays 0; a further move to
    // 0.0012 exceeds 0.001 and resets the snapshot. An unreadable position changes nothing.
    if (!readDoubleValue(stateOutputOf(PARI::SEW_BASELINE_POSITION), position)
        || std::fabs(position - mBaseline) <= 0.001)
        return;
    getController().resetStitchSnapShot();
    mBaseline = position;
}

void COutOpBaselinePosition::onSOChangeValue(PARI::PARAM_ID key)
{
    // Checked before publishing, so a needed snapshot reset comes ahead of the new value. Repeated
    // notices with the same position cause no further reset.
    checkBaseline();
    COutOperation::onSOChangeValue(key);
}

void COutOpBaselinePosition::onSOEnterScope(PARI::PARAM_ID key)
{
    checkBaseline();
    COutOperation::onSOEnterScope(key);
}

void COutOpBaselinePosition::onSOExitScope(PARI::PARAM_ID key)
{
    checkBaseline();
    COutOperation::onSOExitScope(key);
}

} // namespace SWC

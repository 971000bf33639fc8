// The segment's preparation and release, its property checks, its binding
// steps and its reactions to the links it observes while it is sewn.

#include "usp/usp/csegment.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/cconditionaloperation.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/cequaloperation.h"
#include "usp/usp/clinkingoperation.h"
#include "usp/usp/cproductoperation.h"
#include "usp/usp/csegmentvalues.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iparameternotifier.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace USP {

using namespace segment;

namespace {

    constexpr const char* kSource = "csegment";

    RcOperandPtr constant(double value) { return RcOperandPtr(new CConstantOperation(value)); }

    RcOperandPtr equal(RcOperandPtr operand, double value)
    {
        return RcOperandPtr(new CEqualOperation(std::move(operand), constant(value)));
    }

    // A link whose value cannot be read counts as false, the same as a link holding 0, so callers
    // need no separate check for it.
    bool isTrue(const RcOperandPtr& link)
    {
        double value = 0.0;
        return linkValue(link, value) && value != 0.0;
    }

} // namespace

// --- observed links -------------------------------------------------------------

void CSegment::observe(const RcOperandPtr& link)
{
    // Callers pass the results of lookups straight in, so an empty link is accepted and ignored.
    if (!link)
        return;
    link->addControlLinkObserver(this);
    // Links are compared by address, not by value. SEW_RANGE_SEWABLE is observed in
    // initialiseOperands and again in bindAfterPrepare, and if both lookups give the same link it
    // has one entry here.
    const auto same = [&link](const RcOperandPtr& held) { return held.get() == link.get(); };
    if (std::none_of(mObserved.begin(), mObserved.end(), same))
        mObserved.push_back(link);
}

void CSegment::unobserve(const RcOperandPtr& link)
{
    if (!link)
        return;
    const auto found = std::find_if(
        mObserved.begin(), mObserved.end(), [&link](const RcOperandPtr& held) { return held.get() == link.get(); });
    // A link that is not in the list was not observed through observe, or was already released, so
    // its observers are left untouched. This lets the release steps call unobserve without knowing
    // how far preparation got.
    if (found == mObserved.end())
        return;
    link->removeControlLinkObserver(this);
    mObserved.erase(found);
}

void CSegment::unobserveAll()
{
    for (const RcOperandPtr& link : mObserved)
        link->removeControlLinkObserver(this);
    mObserved.clear();
}

// --- preparation -------------------------------------------------------------------

bool CSegment::doPrepare()
{
    double startX = getStartPoint().getX();
    return checkValues() && computeExtents(startX) && addDefaultScaleProperties() && initialiseOperands()
        && checkSatinCharacteristic() && bindLms() && bindCounters() && checkDynamicFeed() && bindTapering()
        && bindRepeatControls() && linkBreakAtEnd() && determineScaleRangeX() && determineScaleRangeY()
        && linkPatternBalance() && checkScaleTargets() && processExtentOperands() && checkSelectiveBalance()
        && linkTemporaryReverseLock() && linkPresserFootPressure() && linkUpperBalance() && closingCheck()
        && linkSuppressTripleStitch() && registerParameterKeys();
}

bool CSegment::doUnprepare()
{
    bool result = true;
    // The step is evaluated as the argument, before the result is combined, so a failed step
    // lowers the final answer without stopping the ones after it. Chaining the calls with && as in
    // doPrepare would leave later bindings in place after the first failure.
    const auto run = [&result](bool answer) { result = answer && result; };
    dropControlLink(PARI::SEW_DISTORTION_X);
    dropControlLink(PARI::SEW_DISTORTION_Y);
    run(unbindScaling());
    run(unbindRepeatControls());
    run(unbindStitchCounter());
    run(unbindLms());
    run(unlinkBreakAtEnd());
    run(unlinkPatternBalance());
    run(unlinkTemporaryReverseLock());
    run(unlinkPresserFootPressure());
    run(releaseExtentOperands());
    run(unbindSelectiveBalance());
    run(unbindRefPropertyLinks());
    dropControlLink(PARI::SEW_MM_COUNTER_AMOUNT);
    dropStateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    run(unbindTapering());
    run(unlinkUpperBalance());
    // Whatever the steps above left registered goes with the release.
    unobserveAll();
    run(unlinkSuppressTripleStitch());
    run(clearKeyLists());
    return result;
}

bool CSegment::closingCheck()
{
    if (!publishScaleOutputs())
        return false;
    // Only a segment that stands on its own in X pushes its offset to the machine. In combination
    // mode, or with an X reference, the machine offset link keeps the value it has.
    if (!isCombinationMode() && !hasReferenceX()) {
        const PARI::CParameterPtr offset = getPropertyOrReference(PARI::SEW_SEGMENT_OFFSET_X);
        const RcOperandPtr link = findControlLink(PARI::SEW_OFFSET_X);
        const PARI::CParameterPtr target = link ? link->getParameter() : PARI::CParameterPtr();
        // The offset goes into the temporary value of the linked parameter, and only when the
        // segment offset has a value and the machine link carries a parameter. Otherwise the step
        // is skipped and still counts as success.
        if (offset.hasValue() && target)
            target->setTempValue(numberFor(PARI::SEW_OFFSET_X, static_cast<float>(valueOf(offset))));
    }
    syncSegmentScaleToMachine();
    return true;
}

// Called from bindAfterPrepare, and from onSegmentDone when a change during sewing has asked for
// an update.
void CSegment::runUpdate()
{
    // The extent operands follow the changed length; without a Y scaler
    // there is nothing to follow yet.
    if (getScalerY())
        processExtentOperands();
}

bool CSegment::initialiseOperands()
{
    // Mirror links are made only when the segment owns its extent, and only for the mirror
    // properties that it has.
    if (!hasReferencedExtent()) {
        for (PARI::PARAM_ID id : { PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, PARI::SEW_SEGMENT_MIRROR_VERTICAL }) {
            if (const PARI::CParameterPtr mirror = getProperty(id))
                addControlLink(id, linkOn(mirror, false));
        }
    }
    linkScaleParameters();
    publishScaleOutputs();
    // In combination mode the scale parameters and outputs above are enough. No scaler or
    // translator is built and the sewable range is not observed here.
    if (isCombinationMode())
        return true;
    // With local scaling suppressed the segment gets the identity transformation: a point at x =
    // 3, y = 2 stays there, since both factors are 1 and the offset is 0. The return also skips
    // the synchronisation with the machine scale.
    if (hasProperty(PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y)) {
        setScalerX(constant(1.0));
        setScalerY(constant(1.0));
        setTranslatorX(constant(0.0));
        return true;
    }
    observe(findStateOutput(PARI::SEW_RANGE_SEWABLE));
    syncMachineScaleToSegment();
    // A segment with its own extent takes its X translation from its offset output. One with a
    // referenced extent needs both working references to be in place already, and if either is
    // missing the false answer ends doPrepare.
    if (!hasReferencedExtent()) {
        syncMachineOffsetToSegment();
        setTranslatorX(RcOperandPtr(new CLinkingOperation(getStateOutput(PARI::SEW_SEGMENT_OFFSET_X))));
    } else if (!mWorkingRefOffX || !mWorkingRefExtX) {
        return false;
    }
    // A dynamic feed replaces only the Y scaler (checkDynamicFeed); its X
    // scale and width stay the operator's.
    buildScalerX();
    if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
        buildScalerY();
    return true;
}

bool CSegment::bindLms()
{
    linkLmsParameters();
    // checkDynamicFeed looks for this link later in doPrepare. Without the property there is no
    // link, and that step then succeeds without touching the Y scaler.
    if (const PARI::CParameterPtr feed = getProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
        addControlLink(PARI::SEW_DYNAMIC_FEED_RANGE, linkOn(feed, false));
    return true;
}

bool CSegment::bindCounters()
{
    linkCounterParameters();
    publishCounterOutputs();
    return true;
}

bool CSegment::bindTapering()
{
    // Tapering belongs to the pattern, so the parent is asked. A segment without a parent, or in a
    // pattern without the property, has nothing to bind, and that is not an error.
    const AElement* pattern = getParent();
    if (pattern == nullptr || !pattern->hasProperty(PARI::SEW_TAPERING_IS_ACTIVE))
        return true;
    if (const PARI::CParameterPtr length = getProperty(PARI::SEW_SEGMENT_LENGTH))
        addControlLink(PARI::SEW_SEGMENT_LENGTH, linkOn(length, false));
    // The third segment, the finish, tapers the other way.
    const double angle = pattern->getChildIndex(this) == 2 ? -45.0 : 45.0;
    // An angle set on the segment wins over the default. Without one, children 0 and 1 get 45 and
    // child 2 gets -45, each in a new parameter limited to -90 to 90.
    PARI::CParameterPtr ownAngle = getProperty(PARI::SEW_SEGMENT_TAPERING_ANGLE);
    if (!ownAngle)
        ownAngle = newParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE, angle, -90.0, 90.0);
    addControlLink(PARI::SEW_SEGMENT_TAPERING_ANGLE, linkOn(ownAngle, false));
    // The centre line position follows the same pattern: the segment's own property if present,
    // otherwise 0 within -1 to 1.
    PARI::CParameterPtr position = getProperty(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
    if (!position)
        position = newParameter(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, 0.0, -1.0, 1.0);
    addControlLink(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, linkOn(position, false));
    return true;
}

void CSegment::bindRepeatCount(const PARI::CParameterPtr& count)
{
    // The upper limit of the remainder comes from the count's own maximum, and a missing or empty
    // maximum gives 0.
    const PARI::CVariant* maximum = count->getMaxValue();
    const std::int32_t max = maximum != nullptr && !maximum->isEmpty() ? maximum->getInt() : 0;
    const auto n = static_cast<std::int32_t>(valueOf(count));
    // The remainder starts one below the count, because the first pass is not a repeat. A count of
    // 4 gives 3. A count of 0 stays 0 rather than becoming -1, which would lie below the
    // remainder's minimum.
    const std::int32_t remainder = n > 0 ? n - 1 : n;
    addControlLink(PARI::SEW_SEGMENT_REPEAT_COUNT, linkOn(count, false));
    observe(getControlLink(PARI::SEW_SEGMENT_REPEAT_COUNT));
    addStateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER,
        linkOn(newParameter(PARI::SEW_SEGMENT_REPEAT_REMAINDER, remainder, 0.0, max), false));
    // A clone keeps the count as it is now. updateRepeatRemainder compares it with the changed
    // count, which a shared pointer would not allow, since both would then show the new value.
    mPreviousRepeatCount = PARI::CParameterPtr(count->clone());
}

// Three cases are told apart. With a segment change property, a repeat count is bound if there is
// one, and otherwise a measured length sets up mLmsLength. Without the change property a count is
// bound only when the length is not controlled manually. In each case the repeat condition is
// created at the end.
bool CSegment::bindRepeatControls()
{
    const PARI::CParameterPtr change = getProperty(PARI::SEW_SEGMENT_CHANGE);
    const PARI::CParameterPtr count = getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
    if (change) {
        addControlLink(PARI::SEW_SEGMENT_CHANGE, linkOn(change, false));
        observe(getControlLink(PARI::SEW_SEGMENT_CHANGE));
        if (count) {
            bindRepeatCount(count);
        } else if (hasProperty(PARI::SEW_LMS_CURRENT_LENGTH)) {
            // 1 exactly while the length measurement controls the segment
            // outside the snapshot.
            mLmsLength = RcOperandPtr(new CConditionalOperation(findStateOutput(PARI::SEW_SNAPSHOT_MODE), constant(0.0),
                equal(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE), 5.0)));
        }
    } else if (count && !isManualLengthControl()) {
        bindRepeatCount(count);
    }
    createRepeatCondition();
    // The install step runs before this segment's own condition is made the pending one. With the
    // two calls swapped, it would act on the condition that the next line only now hands over.
    installPendingRepeatCondition();
    setPendingRepeatCondition(getMyRepeatCondition());
    return true;
}

// --- property checks ---------------------------------------------------------------

bool CSegment::checkDynamicFeed()
{
    std::string info;
    getElementInfo(info);
    // This is only a warning. The check goes on, and the feed link is still turned into a Y scaler
    // below.
    if (!isLengthMeasurementActive() && !isMmCounterActive() && hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE)) {
        const std::string text = "\r\n --> this property needs "
            + std::string(PARI::getParameterName(PARI::SEW_LMS_IS_ACTIVE)) + "\r\n" + info;
        if (IErrorManager* errors = getErrorManager())
            errors->doWarning(USPI::eWarningPropertyIgnored, PARI::SEW_DYNAMIC_FEED_RANGE, text.c_str());
    }
    const RcOperandPtr feed = getControlLink(PARI::SEW_DYNAMIC_FEED_RANGE);
    if (!feed)
        return true;
    const auto y = static_cast<float>(getEndPoint().getY());
    // The range is divided by the Y distance of the end point further down, so a segment that is
    // practically flat in Y cannot be scaled. It reports an error and fails the preparation. The
    // tolerance also catches tiny values left by rounding.
    if (std::fabs(y) < 1e-5F) {
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorSegmentScalingY, PARI::SEW_DYNAMIC_FEED_RANGE);
        return false;
    }
    const PARI::CParameterPtr range = feed->getParameter();
    const PARI::CVariant* min = range ? range->getMinValue() : nullptr;
    const PARI::CVariant* max = range ? range->getMaxValue() : nullptr;
    const double length = std::fabs(static_cast<double>(y));
    double lo = 0.0;
    double hi = 0.0;
    if (min != nullptr)
        min->readDouble(lo);
    if (max != nullptr)
        max->readDouble(hi);
    // The limits are stitch lengths and the scaler needs factors, so both are divided by the
    // unscaled Y length. With an end point at y = -4 and a range of 2 to 6, the length is 4 and
    // the factors are 0.5 and 1.5.
    lo /= length;
    hi /= length;
    // The whole range in length-control mode 1 outside the snapshot, the
    // shortest length otherwise.
    const RcOperandPtr condition(new CProductOperation(equal(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE), 1.0),
        equal(findStateOutput(PARI::SEW_SNAPSHOT_MODE), 0.0)));
    setScalerY(RcOperandPtr(new CConditionalOperation(condition, constant(hi), constant(lo))));
    return true;
}

// Runs the same two checks for X and for Y. Both only warn, so the method answers true whatever it
// finds, and an axis whose selective property is absent is skipped.
bool CSegment::checkSelectiveBalance()
{
    const struct {
        PARI::PARAM_ID selective;
        PARI::PARAM_ID balance;
        PARI::PARAM_ID action;
        const char* noBalance;
    } axes[] = {
        { PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X, PARI::SEW_BALANCE_X, PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED,
            "\r\nReason: Segment has selective balance but there is no balance property (SEW_BALANCE_X) to adjust "
            "the balance value.\r\n" },
        { PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, PARI::SEW_BALANCE_Y, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED,
            "\r\nReason: Segment has selective balance but there is no balance property (SEW_BALANCE_Y) to adjust "
            "the balance value.\r\n" },
    };
    std::string info;
    getElementInfo(info);
    IErrorManager* errors = getErrorManager();
    const AElement* pattern = getParent();
    for (const auto& axis : axes) {
        const PARI::CParameterPtr selective = getProperty(axis.selective);
        if (!selective)
            continue;
        addStateOutput(axis.selective, linkOn(selective, false));
        // The balance value may come from the segment, from its reference or from the pattern. One
        // of the three is enough to avoid the first warning.
        const bool balanced
            = hasPropertyOrRefProperty(axis.balance) || (pattern != nullptr && pattern->hasProperty(axis.balance));
        if (!balanced && errors != nullptr)
            errors->doWarning(USPI::eWarningCollaborationProperty, axis.selective, (info + axis.noBalance).c_str());
        // The second warning needs both results: every segment of the pattern has the selective
        // property, and none of their actions can be balanced. If the second of three segments
        // lacks the property, the loop ends there and no such warning is given.
        bool all = true;
        bool adjustable = false;
        const std::int32_t count = pattern != nullptr ? pattern->getChildCount() : 1;
        for (std::int32_t i = 0; i < count && all; ++i) {
            // Without a pattern the count is 1 and the segment examines only itself.
            const RcElementPtr segment = pattern != nullptr ? pattern->getChildByNumber(i) : RcElementPtr(this);
            if (!segment || !segment->hasProperty(axis.selective)) {
                all = false;
                break;
            }
            // The flag is kept across segments, so a single balanceable action anywhere in the
            // pattern is sufficient.
            for (std::int32_t j = 0; j < segment->getChildCount(); ++j) {
                const RcElementPtr action = segment->getChildByNumber(j);
                adjustable = adjustable || (action && action->hasProperty(axis.action));
            }
        }
        if (all && !adjustable && errors != nullptr)
            errors->doWarning(USPI::eWarningCollaborationProperty, axis.selective,
                (info
                    + "\r\nReason: Segment has selective balance and needs at least one action in this or in an other "
                      "segment which can be balanced.\r\n")
                    .c_str());
    }
    return true;
}

// --- release -----------------------------------------------------------------------

bool CSegment::unbindScaling()
{
    for (PARI::PARAM_ID id : { PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y,
             PARI::SEW_OFFSET_X, PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, PARI::SEW_SEGMENT_MIRROR_VERTICAL })
        dropControlLink(id);
    for (PARI::PARAM_ID id : { PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SCALE_X_RESTRICTION, PARI::SEW_SEGMENT_SCALE_Y,
             PARI::SEW_SCALE_Y_RESTRICTION, PARI::SEW_SEGMENT_OFFSET_X })
        dropStateOutput(id);
    // These links are looked up and may not be the segment's own, so they are not dropped here;
    // only the observation ends. A lookup that finds nothing is harmless because unobserve ignores
    // empty links.
    for (PARI::PARAM_ID id : { PARI::SEW_MACHINE_RANGE_X, PARI::SEW_RESTRICTED_RANGE_X, PARI::SEW_MACHINE_RANGE_Y })
        unobserve(findControlLink(id));
    unobserve(findStateOutput(PARI::SEW_RANGE_SEWABLE));
    setScalerX(RcOperandPtr());
    setScalerY(RcOperandPtr());
    setTranslatorX(RcOperandPtr());
    return true;
}

bool CSegment::unbindRepeatControls()
{
    dropControlLink(PARI::SEW_SEGMENT_CHANGE);
    dropControlLink(PARI::SEW_SEGMENT_REPEAT_COUNT);
    dropStateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    // The pending condition is emptied before the install step, so that step no longer finds this
    // segment's condition. The order is the reverse of bindRepeatControls, where the install comes
    // first.
    setPendingRepeatCondition(RcRepeatConditionPtr());
    installPendingRepeatCondition();
    return true;
}

bool CSegment::unbindStitchCounter()
{
    dropControlLink(PARI::SEW_STITCH_COUNTER_AMOUNT);
    dropStateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    return true;
}

bool CSegment::unbindLms()
{
    for (PARI::PARAM_ID id : { PARI::SEW_LMS_CURRENT_LENGTH, PARI::SEW_LMS_CORRECTION, PARI::SEW_DYNAMIC_FEED_RANGE })
        dropControlLink(id);
    unobserve(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE));
    mLmsLength.reset();
    return true;
}

bool CSegment::unbindSelectiveBalance()
{
    dropStateOutput(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y);
    return true;
}

bool CSegment::unbindTapering()
{
    for (PARI::PARAM_ID id :
        { PARI::SEW_SEGMENT_LENGTH, PARI::SEW_SEGMENT_TAPERING_ANGLE, PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION })
        dropControlLink(id);
    return true;
}

// --- after the tree's preparation ----------------------------------------------------

bool CSegment::bindAfterPrepare()
{
    // The reference links come first, because the extent update below should work on a segment
    // whose references are bound. A failure here ends the step before any update.
    if (!bindRefPropertyLinks())
        return false;
    if (isCombinationMode())
        return true;
    runUpdate();
    observe(findStateOutput(PARI::SEW_RANGE_SEWABLE));
    return true;
}

// The argument is not used: the stitch counter is reset whatever value is passed.
bool CSegment::resetCounters(std::int32_t)
{
    resetStitchCounter();
    return true;
}

// --- reactions ---------------------------------------------------------------------

void CSegment::onControlLinkChanged(PARI::PARAM_ID id)
{
    switch (id) {
    case PARI::SEW_SEGMENT_CHANGE:
        // Tapering is stopped before the change itself is handled. Both calls read the change link
        // and the length control mode for themselves.
        stopTaperingOnSegmentChange();
        onSegmentChange();
        break;
    case PARI::SEW_SEGMENT_REPEAT_COUNT:
        updateRepeatRemainder();
        break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
        updateDynamicFeedLimit();
        break;
    case PARI::SEW_LMS_CURRENT_LENGTH: {
        double active = 0.0;
        // mLmsLength acts as an on/off switch with the values 0 and 1, and the threshold of 0.1
        // separates the two without an exact comparison. A measured length that arrives while it
        // is 0 is ignored.
        if (operandValue(mLmsLength, active) && active > 0.1)
            safeMeasuredLength();
        break;
    }
    case PARI::SEW_OFFSET_X: {
        double offset = 0.0;
        const PARI::CParameterPtr own = getProperty(PARI::SEW_SEGMENT_OFFSET_X);
        if (own && operandValue(getControlLink(PARI::SEW_OFFSET_X), offset))
            own->setTempValue(numberFor(PARI::SEW_SEGMENT_OFFSET_X, static_cast<float>(offset)));
        break;
    }
    case PARI::SEW_SCALE_X: {
        double machine = 0.0;
        if (linkValue(getControlLink(PARI::SEW_SCALE_X), machine)) {
            // The machine scale is turned into the segment scale with the stored factor: a machine
            // scale of 1.5 and a factor of 2 give 3.
            const double w = machine * mScaleFactorX;
            // A parameter is written again if it already carries a temporary value or is off by at
            // least 0.001. A parameter at 1.5 without a temporary value is left alone for a new
            // scale of 1.5004, which saves a needless announcement.
            const auto differs = [w](const PARI::CParameterPtr& p) {
                return p->hasLayerValue(PARI::LAYER_TEMP) || std::fabs(valueOf(p) - w) >= 0.001;
            };
            if (const PARI::CParameterPtr output = getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_X)) {
                // The new value is set on a clone and handed to the notifier, so this code does
                // not alter the registered output directly.
                const PARI::CParameterPtr copy(output->clone());
                if (differs(copy)) {
                    copy->setTempValue(numberFor(PARI::SEW_SEGMENT_SCALE_X, static_cast<float>(w)));
                    if (IParameterNotifier* notifier = getParameterNotifier())
                        notifier->setStateOutputValue(copy.get(), false, true, kNoIndex, kNoIndex, kNoIndex);
                }
            }
            if (const PARI::CParameterPtr own = getPropertyOrReference(PARI::SEW_SEGMENT_SCALE_X); own && differs(own))
                own->setTempValue(numberFor(PARI::SEW_SEGMENT_SCALE_X, static_cast<float>(w)));
        }
        refreshPatternTapering();
        break;
    }
    case PARI::SEW_SCALE_Y: {
        double machine = 0.0;
        const PARI::CParameterPtr output = getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_Y);
        // With a dynamic feed range the Y scaler is built from that range in checkDynamicFeed, so
        // a change of the machine scale must not be published as the segment's Y scale. The
        // tapering is refreshed in either case.
        if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE) && output
            && linkValue(getControlLink(PARI::SEW_SCALE_Y), machine)) {
            const PARI::CParameterPtr copy(output->clone());
            copy->setTempValue(numberFor(PARI::SEW_SEGMENT_SCALE_Y, static_cast<float>(machine * mScaleFactorY)));
            if (IParameterNotifier* notifier = getParameterNotifier())
                notifier->setStateOutputValue(copy.get(), false, true, kNoIndex, kNoIndex, kNoIndex);
        }
        refreshPatternTapering();
        break;
    }
    case PARI::SEW_RANGE_SEWABLE:
        checkSatinCharacteristic();
        refreshPatternTapering();
        break;
    case PARI::SEW_SEGMENT_ACCUMULATED_LENGTH:
        updateMmCounterTemp();
        break;
    default:
        break;
    }
}

// With byValue set, the value in the given parameter is passed on and then the id is announced.
// Without it only the id is announced, so the caller must already have written the new value into
// the registered parameter itself, as updateMmCounterTemp does.
void CSegment::announceStateOutput(const PARI::CParameterPtr& parameter, bool byValue)
{
    IParameterNotifier* notifier = getParameterNotifier();
    if (!parameter || notifier == nullptr)
        return;
    if (byValue)
        notifier->setStateOutputValue(parameter.get(), true, true, kNoIndex, kNoIndex, kNoIndex);
    notifier->notifyStateOutputValue(parameter->getId());
}

void CSegment::updateRepeatRemainder()
{
    const PARI::CParameterPtr remainder = getStateOutputParameter(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    const PARI::CParameterPtr count = getControlLinkParameter(PARI::SEW_SEGMENT_REPEAT_COUNT);
    if (!remainder || !count)
        return;
    const auto a = static_cast<std::int32_t>(valueOf(count));
    // Without a remembered count the present one stands in for it, so the calculation sees no
    // change of the count.
    const auto p = mPreviousRepeatCount ? static_cast<std::int32_t>(valueOf(mPreviousRepeatCount)) : a;
    const auto d = static_cast<std::int32_t>(valueOf(remainder));
    const auto next = static_cast<std::int32_t>(carriedRemainder(a, p, d));
    const PARI::CParameterPtr copy(remainder->clone());
    copy->setTempValue(numberFor(PARI::SEW_SEGMENT_REPEAT_REMAINDER, next));
    announceStateOutput(copy, true);
    // The count is remembered only after the remainder has been worked out, because the
    // calculation needs the old and the new count together. If the count goes from 4 to 6, this
    // call uses 4 as the previous value and the next one uses 6.
    mPreviousRepeatCount = PARI::CParameterPtr(count->clone());
}

void CSegment::updateDynamicFeedLimit()
{
    double mode = 0.0;
    const RcOperandPtr modeLink = findControlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    const PARI::CParameterPtr feed = getControlLinkParameter(PARI::SEW_DYNAMIC_FEED_RANGE);
    if (!modeLink || !feed)
        return;
    // An unreadable mode leaves the initial 0, which selects the maximum below.
    linkValue(modeLink, mode);
    // Mode 5 takes the lower limit and the other modes take the upper one. With a range of 2 to 6,
    // mode 5 writes 2 and mode 1 writes 6. An empty limit leaves the feed as it is.
    const PARI::CVariant* limit = mode == 5.0 ? feed->getMinValue() : feed->getMaxValue();
    if (limit != nullptr && !limit->isEmpty())
        feed->setTempValue(numberFor(PARI::SEW_DYNAMIC_FEED_RANGE, static_cast<float>(limit->getDouble())));
}

void CSegment::updateMmCounterTemp()
{
    double mode = 0.0;
    // In mode 4 the accumulated length is not copied to the counter. If the mode cannot be read,
    // the copy still takes place.
    if (linkValue(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE), mode) && mode == 4.0)
        return;
    double accumulated = 0.0;
    const PARI::CParameterPtr temp = getStateOutputParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    if (!linkValue(getControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH), accumulated) || !temp.hasValue())
        return;
    temp->setTempValue(numberFor(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, static_cast<float>(accumulated)));
    announceStateOutput(temp, false);
}

void CSegment::stopTaperingOnSegmentChange()
{
    AElement* pattern = getParent();
    double mode = 0.0;
    // Tapering is switched off only when the change link is set, the pattern is tapering at
    // present and the length control mode is 6. A link that cannot be read fails its condition and
    // leaves the tapering on.
    if (pattern != nullptr && isTrue(getControlLink(PARI::SEW_SEGMENT_CHANGE))
        && isTrue(pattern->getControlLink(PARI::SEW_TAPERING_IS_ACTIVE))
        && linkValue(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE), mode) && mode == 6.0)
        pattern->switchTapering(false);
}

void CSegment::onSegmentChange()
{
    const RcOperandPtr modeLink = findControlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    // A change has no effect until the pattern's recording is reported as finished and both the
    // mode link and the change link exist.
    if (!findStateOutput(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED) || !modeLink
        || !getControlLink(PARI::SEW_SEGMENT_CHANGE))
        return;
    double mode = 0.0;
    linkValue(modeLink, mode);
    const bool change = isTrue(getControlLink(PARI::SEW_SEGMENT_CHANGE));
    if (getControlLink(PARI::SEW_LMS_CURRENT_LENGTH)) {
        // A segment with a measured length goes on only in mode 5. The counter branches below ask
        // for modes 2 and 6, so they do not apply to it.
        if (mode != 5.0)
            return;
        if (change) {
            bool adjustable = false;
            for (std::int32_t i = 0; i < getChildCount(); ++i) {
                const RcElementPtr action = getChildByNumber(i);
                adjustable = adjustable || (action && action->hasProperty(PARI::SEW_ACTION_ALLOW_ADJUST_Y));
            }
            // An action that allows adjusting in Y suppresses the update. Otherwise the update is
            // only noted here, and onSegmentDone carries it out once the segment has ended.
            if (!adjustable)
                mUpdatePending = true;
        }
    }
    if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) && mode == 2.0 && change) {
        stepStitchCounter();
        // If the countdown answers true, the extent is updated at the end of the segment. If it
        // answers false, the running stitch count goes back to 0 and is announced.
        if (countDownProgrammingSequences()) {
            mUpdatePending = true;
        } else if (const PARI::CParameterPtr temp = getStateOutputParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP)) {
            temp->setTempValue(numberFor(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, 0.0));
            announceStateOutput(temp, true);
        }
    } else if (hasProperty(PARI::SEW_MM_COUNTER_AMOUNT) && mode == 6.0 && change) {
        // Unlike the stitch counter branch, this one ignores the countdown's answer and always
        // requests the update.
        countDownProgrammingSequences();
        mUpdatePending = true;
    }
}

void CSegment::stepStitchCounter()
{
    if (!isLengthModeSupported() || !isStitchCounterActive() || !hasProperty(PARI::SEW_SEGMENT_CHANGE)
        || !hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
        return;
    const PARI::CParameterPtr temp = getStateOutputParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    if (!temp)
        return;
    const PARI::CParameterPtr counted(temp->clone());
    // The count is read before the step, because both values are needed. From a count of 7, the
    // temporary counter is announced as 8 and the amount link below receives 7.
    const double n = valueOf(counted);
    counted->setTempValue(numberFor(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, n + 1.0));
    announceStateOutput(counted, true);
    const PARI::CParameterPtr amount = getControlLinkParameter(PARI::SEW_STITCH_COUNTER_AMOUNT);
    IParameterNotifier* notifier = getParameterNotifier();
    if (!amount || notifier == nullptr)
        return;
    // The amount is also changed through a clone and the notifier, on the temporary layer, so its
    // stored value is not overwritten here.
    const PARI::CParameterPtr target(amount->clone());
    target->setTempValue(numberFor(PARI::SEW_STITCH_COUNTER_AMOUNT, n));
    notifier->setControlLinkValue(target.get(), true, true, kNoIndex, kNoIndex, kNoIndex, kTempLayer, false);
}

void CSegment::resetStitchCounter()
{
    // A segment without a stitch counter, with the counter inactive or without a length control
    // mode has nothing to reset, and returns quietly. Only a segment that passes this test is
    // expected to have the parameters checked below, which is why their absence is asserted.
    if (!hasPropertyOrRefProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) || !isStitchCounterActive()
        || !findControlLink(PARI::SEW_LENGTH_CONTROL_MODE))
        return;
    const PARI::CParameterPtr amount = getControlLinkParameter(PARI::SEW_STITCH_COUNTER_AMOUNT);
    const PARI::CParameterPtr temp = getStateOutputParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    if (!amount.hasValue() || !temp.hasValue() || getParameterNotifier() == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    // The counter restarts at its own minimum, or at 0 when it has none. The value is written
    // directly and not announced.
    const PARI::CVariant* min = temp->getMinValue();
    temp->setTempValue(numberFor(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, min != nullptr ? min->getInt() : 0));
}

void CSegment::onRepeatConditionStepped()
{
    if (isStitchCounterActive() && isLengthModeSupported())
        stepStitchCounter();
    // Only the id is announced, so listeners are told to read the remainder again. Segments
    // without a repeat count have no such output and stay silent.
    if (getStateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER)) {
        if (IParameterNotifier* notifier = getParameterNotifier())
            notifier->notifyStateOutputValue(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    }
}

void CSegment::resetMeasuredLengths()
{
    // The pending repeat condition loses its flag along with the lengths, so a condition met by
    // the old measurement does not carry over.
    if (const RcRepeatConditionPtr pending = getPendingRepeatCondition())
        pending->setFlag(false);
    if (const PARI::CParameterPtr temp = getStateOutputParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP); temp.hasValue()) {
        temp->setTempValue(numberFor(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, 0.0));
        announceStateOutput(temp, false);
    }
    if (const PARI::CParameterPtr accumulated = getControlLinkParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
        accumulated.hasValue()) {
        accumulated->setTempValue(numberFor(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0));
        announceStateOutput(accumulated, false);
    }
}

void CSegment::resetSegmentState() { resetMeasuredLengths(); }

void CSegment::onSegmentDone()
{
    if (mUpdatePending) {
        // The flag is cleared before the update runs, so a request raised during the update is
        // kept for the next end of the segment instead of being wiped.
        mUpdatePending = false;
        runUpdate();
    }
    const AElement* pattern = getParent();
    if (pattern == nullptr)
        return;
    const PARI::CParameterPtr sibling = pattern->getControlLinkParameter(PARI::SEW_PATTERN_SIBLING_INDEX);
    const PARI::CParameterPtr chain = pattern->getControlLinkParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
    IParameterNotifier* notifier = getParameterNotifier();
    // The function chain is switched off only when the pattern has values for both the sibling
    // index and the chain. The sibling's value itself does not matter, only that it is there.
    if (!sibling.hasValue() || !chain.hasValue() || notifier == nullptr)
        return;
    const PARI::CParameterPtr copy(chain->clone());
    copy->setTempValue(numberFor(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, 0.0));
    notifier->setControlLinkValue(copy.get(), true, true, kNoIndex, kNoIndex, kNoIndex, kTempLayer, false);
}

void CSegment::announceRecordingFinished()
{
    // The parameter is built just for this message, with the value 1 in the range 0 to 1.
    // onSegmentChange looks for a state output with this id before it reacts to a change.
    const PARI::CParameterPtr finished = newParameter(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, 1.0, 0.0, 1.0);
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setStateOutputValue(finished.get(), true, true, kNoIndex, kNoIndex, kNoIndex);
}

void CSegment::clearLmsCurrentLength()
{
    if (const PARI::CParameterPtr measured = getControlLinkParameter(PARI::SEW_LMS_CURRENT_LENGTH))
        measured->clearTempValue();
}

} // namespace USP

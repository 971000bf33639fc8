/*
 * Turns notices about length control, recording and the sewn element into values for the screen,
 * the processor, the length-measurement sensor and the combination starter. Handlers named onCL
 * work from control links and those named onSO from state outputs; most finish in the base class,
 * which carries on with the ordinary handling. The length control mode ties several operations
 * together: one applies it, and the one for finished recordings sends the matching off mode to the
 * processor. Remembered indexes and the manual flag live in the operation objects, so results
 * depend on the order of the notices.
 */
#include "swc/swc/coutoplengthcontrol.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclmssensorcb.h"
#include "swc/swc/cswclmsupdater.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <string>

namespace SWC {

namespace {

    // On failure the value is left untouched, so whatever the caller put there beforehand serves
    // as the default. Callers for which that default could also be a real value must look at the
    // result.
    bool readInt(const PARI::CParameterPtr& parameter, std::int32_t& value)
    {
        const PARI::CVariant* held = effectiveValue(parameter);
        if (held == nullptr || !held->isNumeric())
            return false;
        value = held->getInt();
        return true;
    }

    // The parameter gets a value but no minimum or maximum; where the screen needs a range, the
    // parameter is built by hand.
    template <class T> PARI::CParameterPtr make(PARI::PARAM_ID id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    // The mode of the combination, 0 without one.
    std::int32_t currentMode()
    {
        std::int32_t mode = 0;
        readInt(COutOperation::controlLinkOf(PARI::SEW_LENGTH_CONTROL_MODE), mode);
        return mode;
    }

} // namespace

// ---------------------------------------------------------------------------

void COutOpToggleSingleCombiMode::onCLChangeValue(PARI::PARAM_ID key)
{
    const PARI::CVariant* value = effectiveValue(controlLinkOf(key));
    // A missing value or one of another type switches nothing, but the notice still goes on to the
    // base class.
    if (value != nullptr && value->getType() == PARI::BOOL) {
        if (value->getBool())
            getController().doEnterCombinationMode();
        else
            getController().doExitCombinationMode();
    }
    COutOperation::onCLChangeValue(key);
}

// ---------------------------------------------------------------------------

void COutOpElementIndex::publishTitle(PARI::PARAM_ID key, std::int32_t index)
{
    // Each titled key has its own remembered index. The action index has no title, so it ends up
    // with a null pointer and returns.
    std::int32_t* last = key == PARI::SEW_ELEMENT_COMBINATION_INDEX ? &mTitledCombination
        : key == PARI::SEW_ELEMENT_PATTERN_INDEX                    ? &mTitledPattern
        : key == PARI::SEW_ELEMENT_SEGMENT_INDEX                    ? &mTitledSegment
                                                                    : nullptr;
    // The index is remembered before the title is asked for. An element shown as "unknown" is
    // therefore not asked about again until its index changes or another combination starts.
    if (last == nullptr || *last == index)
        return;
    *last = index;
    std::string title;
    ISewingController& controller = getController();
    bool known = false;
    PARI::PARAM_ID titleId = PARI::SEW_ELEMENT_COMB_TITLE;
    if (key == PARI::SEW_ELEMENT_COMBINATION_INDEX) {
        known = controller.getCombinationTitle(title);
    } else if (key == PARI::SEW_ELEMENT_PATTERN_INDEX) {
        known = controller.getPatternTitle(title);
        titleId = PARI::SEW_ELEMENT_PATT_TITLE;
    } else {
        known = controller.getSegmentTitle(title);
        titleId = PARI::SEW_ELEMENT_SEGM_TITLE;
    }
    if (!known || title.empty())
        title = "unknown";
    controller.addChangedParameter(make(titleId, title));
}

void COutOpElementIndex::onSOChangeValue(PARI::PARAM_ID key)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    // Another combination: its titles are published afresh.
    const std::int32_t combination = processor->getCombinationObjectId();
    // The extra flag makes the first notice count as a new combination whatever id it brings, even
    // the initial -1.
    if (!mKnowsCombination || combination != mCombination) {
        mKnowsCombination = true;
        mCombination = combination;
        mTitledCombination = mTitledPattern = mTitledSegment = mSegmentAtActionZero = -1;
    }
    const PARI::CParameterPtr output = processor->getStateOutputParameter(key, -1, -1, -1);
    // A value that is not numeric ends the handler below, with no title, repetition or index
    // published.
    std::int32_t value = 0;
    const bool hasValue = readInt(output, value);
    if (hasValue)
        publishTitle(key, value);
    if (!hasValue)
        return;
    // Action 0 marks the start of another pass through the segment. Two notices with action 0 give
    // 2, and the next segment notice brings the count back to 0. Other keys leave the count alone
    // but publish it again.
    if (key == PARI::SEW_ELEMENT_SEGMENT_INDEX)
        mRepetitions = 0;
    else if (key == PARI::SEW_ELEMENT_ACTION_INDEX && value == 0)
        ++mRepetitions;
    getController().addChangedParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SEGMENT_CURRENT_REPETITION,
        new PARI::CVariant(mRepetitions), new PARI::CVariant(0), new PARI::CVariant(10000))));

    const PARI::CVariant* minValue = output->getMinValue();
    const PARI::CVariant* maxValue = output->getMaxValue();
    // A missing minimum becomes 0 and so does a negative one; a missing maximum becomes 9999. A
    // range of -1..5 is shown as 0..5.
    std::int32_t minimum = minValue != nullptr && minValue->isNumeric() ? minValue->getInt() : 0;
    if (minimum < 0)
        minimum = 0;
    std::int32_t maximum = maxValue != nullptr && maxValue->isNumeric() ? maxValue->getInt() : 9999;
    // A pattern whose segments are siblings shows one segment only.
    const PARI::CParameterPtr sibling
        = key == PARI::SEW_ELEMENT_SEGMENT_INDEX ? siblingOfSegments(*processor) : PARI::CParameterPtr();
    if (!sibling.isNull())
        minimum = maximum = 0;
    std::int32_t shown = value;
    // The first action 0 in a segment is shown as 0. When action 0 comes again in the same
    // segment, a pass has just been completed and the maximum is shown: with a range of 0..5 the
    // second 0 appears as 5. Without a readable segment index the 0 stays and the memory is not
    // changed.
    if (key == PARI::SEW_ELEMENT_ACTION_INDEX && value == 0) {
        std::int32_t segment = -1;
        if (readInt(processor->getStateOutputParameter(PARI::SEW_ELEMENT_SEGMENT_INDEX, -1, -1, -1), segment)) {
            if (segment == mSegmentAtActionZero)
                shown = maximum;
            mSegmentAtActionZero = segment;
        }
    }
    setCurrentParameter(PARI::CParameterPtr(new PARI::CParameter(
        key, new PARI::CVariant(shown), new PARI::CVariant(minimum), new PARI::CVariant(maximum))));
    publishCurrentParameter();
    // The new index is published before the processor is moved, so the screen gets the value that
    // this notice brought.
    if (!sibling.isNull())
        followSibling(*sibling);
    // The displayed stitch is refreshed here just while the main drive stands still.
    if (!getController().isMainDriveRunning())
        refreshCurrentStitch(-1, false, CSWCHelper::getCurrentPatternIndex());
}

PARI::CParameterPtr COutOpElementIndex::siblingOfSegments(USPI::IUniversalSewingProcessor& processor) const
{
    const PARI::CParameterPtr sibling = controlLinkOf(PARI::SEW_PATTERN_SIBLING_INDEX);
    std::int32_t value = 0;
    std::int32_t siblingMaximum = 0;
    // The presence of a zoom link is what counts, not its value: even a zoom of 1.0 rules the
    // sibling out.
    if (!readInt(sibling, value) || !controlLinkOf(PARI::SEW_ZOOM_X).isNull())
        return {};
    const PARI::CVariant* maxValue = sibling->getMaxValue();
    if (maxValue == nullptr || !maxValue->isNumeric())
        return {};
    siblingMaximum = maxValue->getInt();
    std::int32_t patterns = -1;
    std::int32_t segments = -1;
    std::int32_t actions = -1;
    processor.getElementCounts(patterns, segments, actions);
    // Sibling indexes start at 0, so a maximum of 2 means three siblings and matches three
    // segments. With four segments the result is null and the segments keep their normal range.
    return segments == siblingMaximum + 1 ? sibling : PARI::CParameterPtr();
}

// The processor stands on the segment the sibling index names.
void COutOpElementIndex::followSibling(PARI::CParameter& sibling)
{
    // The caller passes a sibling that siblingOfSegments has accepted, so its maximum is present
    // and numeric.
    std::int32_t index = sibling.getValue(PARI::LAYER_TEMP, true)->getInt();
    // Vertical mirroring reverses the order of the segments: with a maximum of 2, sibling 0 stands
    // for segment 2 and sibling 1 stays in the middle.
    if (isPatternMirrorVertical())
        index = sibling.getMaxValue()->getInt() - index;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    CSWCHelper::getCurrentPatternAndSegment(pattern, segment);
    // A processor that already stands on the segment is left alone; starting it again would happen
    // at every segment notice otherwise.
    if (index != segment)
        CSWCHelper::startProcessorAt(pattern, index, -1, false);
}

void COutOpElementIndex::onSOChangeScope(PARI::PARAM_ID key)
{
    // The scope handlers announce the element pointer first and then use the control link handling
    // of the base class. Titles and repetitions are left as they are.
    getController().notifyElementPointer(false);
    COutOperation::onCLChangeValue(key);
}

void COutOpElementIndex::onSOEnterScope(PARI::PARAM_ID key)
{
    getController().notifyElementPointer(false);
    COutOperation::onCLEnterScope(key);
}

void COutOpElementIndex::onSOExitScope(PARI::PARAM_ID key)
{
    getController().notifyElementPointer(false);
    COutOperation::onCLExitScope(key);
}

// ---------------------------------------------------------------------------

void COutOpLengthControlMode::switchSensor(bool on)
{
    // The cast yields null both for a missing object and for one of another type; either way the
    // request is dropped silently.
    auto* sensor = dynamic_cast<CSwcLMSSensorCB*>(getController().getItsCSwcLMSSensorCB());
    if (sensor == nullptr)
        return;
    // On waits for the length-measurement foot where the pattern offers none.
    if (on)
        sensor->receiveEvSwcActivateLmsSensor();
    else
        sensor->receiveEvSwcDeActivateLmsSensor();
}

void COutOpLengthControlMode::selectStartVariant(std::int32_t mode)
{
    if (auto* starter = dynamic_cast<CSwcCombinationStarter*>(getController().getItsCSwcCombinationStarter()))
        starter->selectStartVariant(mode);
}

bool COutOpLengthControlMode::checkMode()
{
    const PARI::CParameterPtr link = controlLinkOf(PARI::SEW_LENGTH_CONTROL_MODE);
    if (!link.isNull() && link->getId() != PARI::SEW_LENGTH_CONTROL_MODE)
        TCSI::assertFailed("swc/coutoplengthcontrol", __LINE__);
    std::int32_t mode = 0;
    const bool known = readInt(link, mode);
    // Manual has to end before the sensor is set below, because leaveManual switches the sensor
    // off. On a change from 4 to 5 the reverse order would leave it off although mode 5 needs it.
    if (mode != 4)
        leaveManual();
    // Without a usable mode the sensor and the start variant are not set here, and the caller
    // learns that there is nothing to show.
    if (!known || mode < 1 || mode > 7)
        return true;
    switchSensor(mode == 1 || mode == 5);
    selectStartVariant(mode);
    return false;
}

void COutOpLengthControlMode::setMode(std::int32_t mode)
{
    struct Step {
        std::int32_t mode;
        PARI::PARAM_ID flag;
        bool value;
    };
    // Modes come with the flag they control: 5 and 1 switch the measurement on and off, 2 and 3
    // the stitch counter, 6 and 7 the millimetre counter. Manual, 4, has no off mode, and its flag
    // is just ever set to true here.
    static constexpr Step kSteps[] = {
        { 1, PARI::SEW_LMS_IS_ACTIVE, false },
        { 2, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true },
        { 3, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, false },
        { 4, PARI::SEW_MANUAL_IS_ACTIVE, true },
        { 5, PARI::SEW_LMS_IS_ACTIVE, true },
        { 6, PARI::SEW_MM_COUNTER_IS_ACTIVE, true },
        { 7, PARI::SEW_MM_COUNTER_IS_ACTIVE, false },
    };
    for (const Step& step : kSteps) {
        if (step.mode != mode)
            continue;
        switchSensor(mode == 1 || mode == 5);
        // The mode goes out before its flag. Mode 3 sends the mode as 3 and then the stitch
        // counter flag as false.
        sendToProcessor(make(PARI::SEW_LENGTH_CONTROL_MODE, mode));
        sendToProcessor(make(step.flag, step.value));
        if (mode == 4) {
            // Manual length sews no repeats: the count is hidden meanwhile.
            publish(PARI::SEW_PATTERN_REPEAT_COUNT, nullptr);
            mManualOn = true;
        }
        // This reads the mode from the control link again, not from the argument. If the link does
        // not say 4, a manual state set just above ends at once.
        checkMode();
        return;
    }
}

void COutOpLengthControlMode::leaveManual()
{
    // The flag makes leaving a one-time step, so callers may ask for it on any mode other than 4
    // without showing the repeat count again.
    if (!mManualOn)
        return;
    mManualOn = false;
    switchSensor(false);
    // A repeat count without a value is skipped, so leaving manual does not publish an empty one.
    if (effectiveValue(controlLinkOf(PARI::SEW_PATTERN_REPEAT_COUNT)) != nullptr
        && fetchControlLink(PARI::SEW_PATTERN_REPEAT_COUNT))
        publishCurrentParameter();
}

void COutOpLengthControlMode::onCLChangeValue(PARI::PARAM_ID key)
{
    if (key != PARI::SEW_LENGTH_CONTROL_MODE)
        return;
    // The check runs first, so the sensor and start variant already follow the new mode when the
    // snapshot is refreshed. Its result then decides between clearing the mode on the screen and
    // publishing it.
    const bool none = checkMode();
    refreshStitchSnapShot(CSWCHelper::getCurrentPatternIndex());
    if (none)
        publish(PARI::SEW_LENGTH_CONTROL_MODE, nullptr);
    else
        COutOperation::onCLChangeValue(key);
}

void COutOpLengthControlMode::onCLEnterScope(PARI::PARAM_ID key)
{
    const std::int32_t mode = currentMode();
    const PARI::CParameterPtr link = controlLinkOf(key);
    const PARI::CVariant* value = effectiveValue(link);
    // While mode 4 is in force, a manual flag that enters as false is answered with true, which
    // keeps flag and mode in agreement.
    if (key == PARI::SEW_MANUAL_IS_ACTIVE && value != nullptr && value->getType() == PARI::BOOL && !value->getBool()
        && mode == 4)
        sendToProcessor(make(PARI::SEW_MANUAL_IS_ACTIVE, true));
    if (key == PARI::SEW_LENGTH_CONTROL_MODE && value != nullptr) {
        if (mode != 4)
            leaveManual();
        // This stands outside the range check on purpose of its effect: a mode such as 0 or 9 also
        // switches the sensor off, though nothing is sent for it.
        switchSensor(mode == 1 || mode == 5);
        if (mode >= 1 && mode <= 7) {
            setMode(mode);
            selectStartVariant(mode);
        }
        // Mode 0, which also stands for a value that is not numeric, is not passed on, so it
        // publishes nothing.
        if (mode != 0)
            COutOperation::onCLEnterScope(key);
    }
    // Both refreshes run for any key that arrives here, the flag keys included.
    const std::int32_t pattern = CSWCHelper::getCurrentPatternIndex();
    refreshStitchSnapShot(pattern);
    refreshCurrentStitch(key, false, pattern);
}

void COutOpLengthControlMode::onCLExitScope(PARI::PARAM_ID key)
{
    switch (key) {
    // The four flags follow the mode, so their own exit changes nothing; the cleanup belongs to
    // the mode's exit.
    case PARI::SEW_LMS_IS_ACTIVE:
    case PARI::SEW_MM_COUNTER_IS_ACTIVE:
    case PARI::SEW_STITCH_COUNTER_IS_ACTIVE:
    case PARI::SEW_MANUAL_IS_ACTIVE:
        return;
    case PARI::SEW_LENGTH_CONTROL_MODE:
        leaveManual();
        switchSensor(false);
        COutOperation::onCLExitScope(key);
        return;
    default:
        traceText(TCSI::eTraceError,
            std::string("COutOpLengthControlMode::onCLExitScope( ") + PARI::getParameterName(key)
                + " )  no handler available");
        TCSI::assertFailed("swc/coutoplengthcontrol", __LINE__);
    }
}

// ---------------------------------------------------------------------------

void COutOpRecordingFinished::onSOChangeValue(PARI::PARAM_ID key)
{
    const PARI::CParameterPtr output = stateOutputOf(key);
    if (output.isNull()) {
        TCSI::assertFailed("swc/coutoprecordingfinished", __LINE__);
        return;
    }
    const PARI::CVariant* value = effectiveValue(output);
    if (value != nullptr && value->getType() == PARI::BOOL && value->getBool()) {
        const std::int32_t mode = currentMode();
        // The running function is mapped to its off mode: 2 to 3, 5 to 1 and 6 to 7. Any other
        // mode gives 0, which means that nothing is sent, so a finished recording leaves manual
        // length on.
        const std::int32_t off = mode == 2 ? 3 : mode == 5 ? 1 : mode == 6 ? 7 : 0;
        if (off != 0)
            sendToProcessor(make(PARI::SEW_LENGTH_CONTROL_MODE, off));
    }
    COutOperation::onSOChangeValue(key);
}

// ---------------------------------------------------------------------------

void COutOpLMSCurrentLength::startRecordableSegment()
{
    // Correction and measured length both start from zero for the new segment. The reset request
    // sits between them and is made just in length control mode.
    sendToProcessor(make(PARI::SEW_LMS_CORRECTION, 0.0F));
    if (getController().isLengthControlMode())
        getController().requestLMSReset();
    sendToProcessor(make(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F));
    // The updater is told after the values have been zeroed, and is passed over when no instance
    // exists.
    if (CSwcLMSUpdater::hasInstance())
        CSwcLMSUpdater::getInstance()->enterRecordableSegment();
}

void COutOpLMSCurrentLength::onCLChangeScope(PARI::PARAM_ID key)
{
    startRecordableSegment();
    COutOperation::onCLChangeScope(key);
}

void COutOpLMSCurrentLength::onCLEnterScope(PARI::PARAM_ID key)
{
    startRecordableSegment();
    COutOperation::onCLEnterScope(key);
}

void COutOpLMSCurrentLength::onCLExitScope(PARI::PARAM_ID key)
{
    // This ends what startRecordableSegment began, under the same condition that an updater
    // exists.
    if (CSwcLMSUpdater::hasInstance())
        CSwcLMSUpdater::getInstance()->exitRecordableSegment();
    COutOperation::onCLEnterScope(key);
}

} // namespace SWC

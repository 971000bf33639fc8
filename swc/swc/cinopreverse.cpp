/*
 * Turns sewing keys and parameter requests into one of two results: a parameter handed to the
 * sewing processor, or a restart asked of the combination starter. The simple key operations build
 * their parameter and hand it over; segment change, rewind and selection first read the
 * processor's links, element counts and current position to decide between the two. The helpers at
 * the top fetch the processor and the starter anew at each use, and either can be null, so the
 * callers test for that and then do nothing. In a segment change the corrected stitch counter has
 * to reach the processor before the restart is requested.
 */
#include "swc/swc/cinopreverse.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>
#include <string>

namespace SWC {

namespace {

    USPI::IUniversalSewingProcessor* processor() { return CSWCHelper::getProcessor(); }

    // Without a processor the result is a null parameter, so callers can chain it straight into
    // the read helpers and keep the default they loaded beforehand.
    PARI::CParameterPtr link(PARI::PARAM_ID id)
    {
        USPI::IUniversalSewingProcessor* usp = processor();
        return usp != nullptr ? usp->getControlLinkParameter(id, -1, -1, -1) : PARI::CParameterPtr();
    }

    template <class T> PARI::CParameterPtr make(PARI::PARAM_ID id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    // Null when the controller's starter is missing or of another type; each caller then skips its
    // restart.
    CSwcCombinationStarter* starterOf(ISewingController& controller)
    {
        return dynamic_cast<CSwcCombinationStarter*>(controller.getItsCSwcCombinationStarter());
    }

    // The -1 defaults survive when there is no processor. Such a count matches neither the "one or
    // two actions" test nor a "more than two" test.
    struct CElementCounts {
        std::int32_t patterns = -1;
        std::int32_t segments = -1;
        std::int32_t actions = -1;
    };

    // All -1 while the combination is not processed.
    CElementCounts elementCounts()
    {
        CElementCounts counts;
        if (USPI::IUniversalSewingProcessor* usp = processor())
            usp->getElementCounts(counts.patterns, counts.segments, counts.actions);
        return counts;
    }

    bool hasValue(const PARI::CParameterPtr& parameter) { return effectiveValue(parameter) != nullptr; }

    // Reads the id from the parameter, so it must not be null here.
    void ignored(const char* operation, const PARI::CParameterPtr& parameter, const std::string& why)
    {
        traceText(TCSI::eTraceError,
            std::string(operation) + "( " + PARI::getParameterName(parameter->getId()) + " )  " + why + ", ignored");
    }

} // namespace

// ---------------------------------------------------------------------------

CInOpKeyValue::CInOpKeyValue(ISewingController& controller, PARI::PARAM_ID id, bool value)
    : CInOperation(controller)
    , mId(id)
    , mValue(value)
{
}

void CInOpKeyValue::execute() { handToProcessor(make(mId, mValue)); }

CInOpBreakAtEnd::CInOpBreakAtEnd(ISewingController& controller, PARI::PARAM_ID id)
    : CInOperation(controller)
    , mId(id)
{
}

// Hands an integer 1, not a bool. The pattern variant below needs the same type because it can
// also answer 0.
void CInOpBreakAtEnd::execute() { handToProcessor(make(mId, std::int32_t { 1 })); }

void CInOpPatternTemporaryBreakAtEnd::execute()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    // The prohibition is looked up for the current pattern or a level above it, so a setting for
    // the whole combination also counts.
    const PARI::CParameterPtr forbidden = usp->getParameterAtOrAbove(
        CSWCHelper::getCurrentPatternIndex(), -1, -1, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED);
    // A missing prohibition leaves this false, and the break is then requested with 1.
    bool refused = false;
    readBoolValue(forbidden, refused);
    handToProcessor(make(breakId(), std::int32_t { refused ? 0 : 1 }));
}

// ---------------------------------------------------------------------------

void CInOpPermanentReverseIteration::onParameterChanged(PARI::CParameterPtr parameter)
{
    // The incoming value is passed on under a different id: the iteration request becomes
    // SEW_PERMANENT_REVERSE_Y with the same on or off state.
    bool on = false;
    if (processor() == nullptr || !readBool(parameter, on, "CInOpPermanentReverseIteration::onParameterChanged"))
        return;
    handToProcessor(make(PARI::SEW_PERMANENT_REVERSE_Y, on));
}

// ---------------------------------------------------------------------------

void CInOpSegmentChange::execute()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    // Taken before the change is handed over, so the decisions below rest on the counts at the
    // moment of the key press.
    const std::int32_t actions = elementCounts().actions;
    const PARI::CParameterPtr change = make(PARI::SEW_SEGMENT_CHANGE, true);
    const PARI::CParameterPtr modeLink = link(PARI::SEW_LENGTH_CONTROL_MODE);
    if (!modeLink.isNull() && modeLink->getId() != PARI::SEW_LENGTH_CONTROL_MODE)
        TCSI::assertFailed("swc/cinopsegmentchange", 95);
    // Stays 0 when no length control is linked, which leads to the default branch, as does any
    // mode without a case of its own.
    std::int32_t mode = 0;
    readIntValue(modeLink, mode);
    const bool running = getController().isMainDriveRunning();
    const bool fewActions = actions == 1 || actions == 2;
    // The change goes to the processor; a short segment restarts at once.
    const auto changeThenRestart = [&] {
        onParameterChanged(change);
        if (fewActions)
            restartAtNextSegment(false);
    };
    // Filled only in the default branch, but declared here because a case label may not jump past
    // its initialisation.
    double scale = 0.0;
    switch (mode) {
    case 1:
    case 3:
    case 7:
        // Replay sews the recorded length: the key has nothing to change.
        return;
    // When stopped, or when a break at end is linked, the restart replaces the change and nothing
    // is handed over. When running without that link, 2 actions give the change and a restart,
    // while 5 actions give the change alone.
    case 4:
        if (!running || !link(PARI::SEW_BREAK_AT_END).isNull())
            restartAtNextSegment(false);
        else
            changeThenRestart();
        return;
    // These modes restart with the counter correction. Three actions qualify only while the drive
    // stands still, and a linked dynamic feed range with a value suppresses the restart
    // altogether.
    case 2:
    case 5:
    case 6:
        onParameterChanged(change);
        if ((fewActions || (actions == 3 && !running)) && !hasValue(link(PARI::SEW_DYNAMIC_FEED_RANGE)))
            restartAtNextSegment(true);
        return;
    // A scale of 0.005 is under the limit and restarts without handing over the change. Without a
    // readable scale the stitch counts as an ordinary one.
    default:
        // A straight stitch has no segment change of its own.
        if (readDoubleValue(link(PARI::SEW_SCALE_X), scale) && scale <= 0.01)
            restartAtNextSegment(false);
        else
            changeThenRestart();
        return;
    }
}

void CInOpSegmentChange::restartAtNextSegment(bool correct)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    const CElementCounts counts = elementCounts();
    const std::int32_t segments = counts.segments;
    const std::int32_t actions = counts.actions;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    // With three segments, segment 1 leads to 2 and segment 2 wraps to 0. A single segment, or an
    // unknown count, also gives 0.
    const std::int32_t next = segment < segments - 1 ? segment + 1 : 0;
    ISewingController& controller = getController();
    std::int32_t count = 0;
    // Without a readable counter the correction is skipped, but the starter is still told that one
    // was asked for.
    if (correct && readIntValue(link(PARI::SEW_STITCH_COUNTER_AMOUNT), count)) {
        const bool running = controller.isMainDriveRunning();
        if (actions > 2 && action == 0) {
            // The restart stays in this segment: one stitch fewer to count.
            // The processor keeps no pending advance to set beside it.
            handToProcessor(make(PARI::SEW_STITCH_COUNTER_AMOUNT, count - 1), true);
            return;
        }
        // Being in the trigger window costs one stitch more, though only while stopped: a running
        // drive takes off 1 in either branch below.
        const std::int32_t window = controller.isInTriggerWindow() ? 2 : 1;
        // Examples from a count of 10 while stopped: two actions, three segments and inside the
        // window give 10 - (1 + 2) = 7; two segments outside it give 10 - (0 + 1) = 9; three
        // actions inside it give 10 - 2 = 8.
        if (actions > 2)
            count -= running ? 1 : window;
        else
            count -= running ? 1 : (segments > 2 ? 1 : 0) + window;
        // The count never drops below 1 here: a count of 1 less 2 would be -1 and is handed over
        // as 1.
        handToProcessor(make(PARI::SEW_STITCH_COUNTER_AMOUNT, std::max(count, std::int32_t { 1 })), true);
    }
    if (CSwcCombinationStarter* starter = starterOf(controller))
        starter->startAt(pattern, next, -1, correct);
}

// ---------------------------------------------------------------------------

void CInOpPatternRewind::execute()
{
    if (processor() == nullptr)
        return;
    // A missing link is asserted and ends the rewind. A link without a readable value is passed on
    // under its own id, so it is reported by the switch instead of being taken for pattern mode.
    const PARI::CParameterPtr mode = link(PARI::SEW_MODE_IS_COMBINATION);
    if (mode.isNull()) {
        TCSI::assertFailed("swc/cinoppatternrewind", 71);
        return;
    }
    bool combination = false;
    if (!readBoolValue(mode, combination)) {
        onParameterChanged(mode);
        return;
    }
    // The new parameter carries no value, since the handler looks at nothing but its id.
    onParameterChanged(PARI::CParameterPtr(
        new PARI::CParameter(combination ? PARI::SEW_ELEMENT_COMBINATION_INDEX : PARI::SEW_ELEMENT_PATTERN_INDEX)));
}

// The id names the level to rewind to. The head text is built up front because several branches
// trace with it.
void CInOpPatternRewind::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (parameter.isNull())
        return;
    const std::string head
        = std::string("CInOpPatternRewind::notifyChange( ") + PARI::getParameterName(parameter->getId());
    switch (parameter->getId()) {
    case PARI::SEW_ELEMENT_PATTERN_INDEX:
        if (CSwcCombinationStarter* starter = starterOf(getController()))
            starter->startAtLevel(1);
        return;
    case PARI::SEW_ELEMENT_COMBINATION_INDEX:
        traceText(TCSI::eTraceError, head + " )  rewind to CombinationStart not implemented");
        TCSI::assertFailed("swc/cinoppatternrewind", 100);
        return;
    case PARI::SEW_ELEMENT_SEGMENT_INDEX:
        traceText(TCSI::eTraceError, head + " )  rewind to SegmentStart not implemented");
        TCSI::assertFailed("swc/cinoppatternrewind", 110);
        return;
    default:
        traceText(TCSI::eTraceError, head + " )  no defined rewind");
        TCSI::assertFailed("swc/cinoppatternrewind", 115);
        return;
    }
}

// ---------------------------------------------------------------------------

void CInOpSelectPattern::onParameterChanged(PARI::CParameterPtr parameter)
{
    std::int32_t index = 0;
    if (!readInt(parameter, index, "CInOpSelectPattern::onParameterChanged"))
        return;
    const std::int32_t patterns = elementCounts().patterns;
    // The upper bound applies only when the pattern count is known. With two patterns, index 1
    // passes while 2 and -1 are traced and dropped.
    if (index < 0 || (patterns >= 0 && index >= patterns)) {
        ignored("CInOpSelectPattern::onParameterChanged", parameter,
            "pattern " + std::to_string(index) + " is not in the combination");
        return;
    }
    ISewingController& controller = getController();
    // The flag encloses the start, so it is set while the starter works and cleared before the
    // thread tension is updated.
    controller.setBaseAxisFlag(true);
    if (CSwcCombinationStarter* starter = starterOf(controller))
        starter->startAt(index, -1, -1, false);
    controller.setBaseAxisFlag(false);
    controller.doUpdateThreadTension();
    // Editing is entered before the selection is validated, and the validation exists only on the
    // concrete manager type, hence the cast.
    if (ISwcStitchManager* manager = controller.getItsCStitchManager()) {
        manager->enterEditing();
        if (auto* stitchManager = dynamic_cast<CStitchManager*>(manager))
            stitchManager->validateSelection();
    }
}

void CInOpSelectSegment::onParameterChanged(PARI::CParameterPtr parameter)
{
    std::int32_t segment = 0;
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || !readInt(parameter, segment, "CInOpSelectSegment::onParameterChanged"))
        return;
    // The request carries only a segment, so the pattern comes from the processor's state output.
    // If that cannot be read there is no restart, since the 0 loaded here would select the wrong
    // pattern.
    std::int32_t pattern = 0;
    if (!readIntValue(usp->getStateOutputParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, -1, -1, -1), pattern))
        return;
    if (CSwcCombinationStarter* starter = starterOf(getController()))
        starter->startAt(pattern, segment, -1, false);
}

} // namespace SWC

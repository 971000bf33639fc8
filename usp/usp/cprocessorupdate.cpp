/*
 * Rebuilds the pair of dual layered commands around the current position and lists the commands of
 * a pattern for a history. The update takes the pair from copies of the look-ahead iterators, lets
 * commands held by the fitter replace them, and then stores the last X in the main iterator and,
 * when an iterator was saved, a continuation in its creator. The history calls walk a local
 * iterator of their own over the combination, so the main position is left alone. Without a
 * combination the calls that need one give up early.
 */
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/usptrace.h"

#include <vector>

namespace USP {

namespace {

    constexpr const char* kSource = "cprocessorupdate";
    constexpr const char* kNullHistoryCommand = "CProcessor::getDualLayeredHistoryCommandList()  --> "
                                                "localIterator.getNextAssembledSewCommand()  returned NULL command";

    // A missing parameter, a null value and a value of type 0 all count as false, so callers need
    // no checks of their own.
    bool isTrue(const PARI::CParameterPtr& parameter)
    {
        if (!parameter)
            return false;
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && value->getType() != 0 && value->getDouble() != 0.0;
    }

    // A copy of the look-ahead iterator fetches the command the sewing
    // controller would sew after the current one.
    RcCommandPtr fetchFromCopy(
        const CProcessor::CCommandIterator& lookAhead, const RcCommandPtr& current, CProcessor::CFetchFlags& flags)
    {
        CProcessor::CCommandIterator copy(lookAhead);
        std::int32_t pattern = -1, segment = -1, action = -1;
        copy.getPosition(pattern, segment, action);
        // The current command is cloned, so the iterator works on its own object and not on the
        // caller's; a null current goes in as null. The second argument is true only if the copy
        // already stands on an action, so action -1 gives false.
        return copy.getNextUpdatedAssembledSewCommand(current ? current->clone() : RcCommandPtr(), action >= 0, &flags);
    }

} // namespace

bool CProcessor::getDualLayeredCommandUpdate(RcCommandList& list, const RcCommandPtr& current, CFetchFlags& flags)
{
    if (!mCombination) {
        traceText(TCSI::eTraceWarning, "USP::CProcessor::getDualLayeredCommandUpdate()  myCombination.isNull()");
        return false;
    }
    double minX = -10000.0, maxX = 10000.0;
    getOperandRange(PARI::SEW_MACHINE_RANGE_X, minX, maxX);
    RcCommandPtr first = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, minX, maxX, 0.0);
    RcCommandPtr second = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, minX, maxX, 0.0);
    // Cleared only once a combination is known: without one the caller's list stays as it was.
    list.clear();
    if (!first || !second)
        return false;

    if (mLookAheadA) {
        if (RcCommandPtr fetched = fetchFromCopy(*mLookAheadA, current, flags))
            second = fetched;
    }
    if (mLookAheadB) {
        if (RcCommandPtr fetched = fetchFromCopy(*mLookAheadB, current, flags))
            first = fetched;
    } else {
        // Cloned, not shared: the steps below change both commands, and a shared one would be
        // rotated twice.
        first = second->clone();
    }
    // Both sides carry the same offset: with X 1.0 in first and 1.5 in second, each gets Y 0.5.
    first->setMyY(second->getMyX() - first->getMyX());
    second->setMyY(first->getMyY());
    CCommandIterator::rotate(*first);
    CCommandIterator::rotate(*second);
    if (first->getType() == eStartSkip) {
        first->setMyFFX(second->getMyFFX());
        first->setMyFFY(second->getMyFFY());
    }
    mIterator.makeDualLayered(first.get());
    mIterator.makeDualLayered(second.get());

    if (mSavedIterator && !isTrue(getStateOutputParameter(PARI::SEW_FINALIZE_PATTERN))) {
        // The saved copy goes on in the securing run or concatenation it was
        // saved in, as the main iterator did, so an update without a change
        // hands on the continuation the creator already has.
        CCommandIterator copy(*mSavedIterator);
        // Separate flags keep this fetch from overwriting those of the look-ahead, which the
        // caller gets.
        CFetchFlags ignored;
        if (RcCommandPtr continuation = copy.getNextUpdatedAssembledSewCommand(RcCommandPtr(), false, &ignored))
            mIterator.getCreator().setConcatenationCommand(continuation);
    }

    // A command the fitter is splitting is sewn as the fitter holds it.
    if (mFitter.history2)
        first = mFitter.history2->clone();
    if (mFitter.history1)
        second = mFitter.history1->clone();
    // One side may have been replaced alone, so the offset taken from the look-ahead pair no
    // longer holds.
    if (mFitter.history1 || mFitter.history2) {
        first->setMyY(second->getMyX() - first->getMyX());
        second->setMyY(first->getMyY());
    }

    mIterator.makeDualLayered(first.get());
    mIterator.makeDualLayered(second.get());
    // Both sides end up with one flag: a pair of zero stitches is cleared, a single one spreads to
    // its partner.
    if (first->isZeroStitch() && second->isZeroStitch()) {
        first->setZeroStitch(false);
        second->setZeroStitch(false);
    } else if (first->isZeroStitch() != second->isZeroStitch()) {
        first->setZeroStitch(true);
        second->setZeroStitch(true);
    }
    list.push_back(first);
    list.push_back(second);
    mIterator.setLastX(static_cast<float>(second->getMyX()));
    return true;
}

// True says nothing about how much was found: with no processed combination or no such pattern the
// list is left as it came.
bool CProcessor::getHistoryCommandRange(
    RcCommandList& list, std::int32_t count, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (mProcessed && mCombination && mCombination->getChildByNumber(pattern))
        return getDualLayeredHistoryCommandListFitted(list, count, pattern, segment, action);
    return true;
}

bool CProcessor::getSewCommandUpdate()
{
    reportMisuse("CProcessor::getSewCommandUpdate() not supported anymore!!!", kSource, __LINE__);
    return false;
}

bool CProcessor::getDualLayeredHistoryCommandList(
    RcCommandList& list, std::int32_t count, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (!mCombination) {
        reportMisuse("CProcessor::getDualLayeredHistoryCommandList()  myCombination.isNull()", kSource, __LINE__);
        return true;
    }
    CCommandIterator local(this);
    local.getCreator().setMode(1);
    local.getCreator().setSecuringList(mSecuringData);
    local.getPositionRecord().setCombination(mCombination.get());
    local.rewind(pattern, segment, action, true, 0);
    std::int32_t fetched = 0;
    // A pattern that gives no command at all must not hold the caller.
    std::int32_t emptyStarts = 0;
    // Two null fetches in a row end the walk, so the list can come back shorter than count, still
    // with true.
    while (fetched < count && emptyStarts < 2) {
        CFetchFlags flags;
        RcCommandPtr command = local.getNextSewCommand(true, &flags);
        if (command) {
            list.push_back(command);
            ++fetched;
            emptyStarts = 0;
        } else {
            traceText(TCSI::eTraceWarning, kNullHistoryCommand);
            ++emptyStarts;
        }
        // The pattern starts over from its beginning, whatever segment and action the first rewind
        // used.
        if ((flags.patternEnded || !command) && fetched < count)
            local.rewind(pattern, -1, -1, true, 0);
    }
    return true;
}

bool CProcessor::getDualLayeredHistoryCommandListFitted(
    RcCommandList& list, std::int32_t count, std::int32_t pattern, std::int32_t, std::int32_t action)
{
    if (!mCombination) {
        reportMisuse("CProcessor::getDualLayeredHistoryCommandList()  myCombination.isNull()", kSource, __LINE__);
        return true;
    }
    CRangeFitter fitter;
    configureMachineFitter(fitter);
    CCommandIterator local(this);
    local.getCreator().setMode(1);
    local.getCreator().setSecuringList(mSecuringData);
    local.getPositionRecord().setCombination(mCombination.get());
    local.rewind(pattern, -1, -1, true, 0);
    std::vector<RcCommandPtr> steps;
    // Bounded: a walk that never reports the pattern's end must not hang.
    for (std::int32_t guard = 0; guard < 100000; ++guard) {
        CFetchFlags flags;
        RcCommandPtr source = local.getNextSewCommand(true, &flags);
        if (!source) {
            traceText(TCSI::eTraceWarning, kNullHistoryCommand);
            TCSI::assertFailed(kSource, __LINE__);
            break;
        }
        // One command may give several steps; the loop ends when fitWith has used up source or
        // hands out no step.
        while (source) {
            RcCommandPtr step;
            fitWith(fitter, source, step);
            if (!step)
                break;
            steps.push_back(step);
        }
        if (flags.patternEnded)
            break;
    }
    if (steps.empty())
        return true;
    const auto size = static_cast<std::int32_t>(steps.size());
    // The second modulo brings negative actions into range: with 3 steps, action -1 gives -1, then
    // 2; action 4 gives 1.
    std::int32_t at = ((action % size) + size) % size;
    for (std::int32_t i = 0; i < count; ++i) {
        // A count above size puts the same command objects in the list again, so a change to one
        // entry shows in its repeats.
        list.push_back(steps[static_cast<std::size_t>(at)]);
        at = (at + size - 1) % size;
    }
    return true;
}

} // namespace USP

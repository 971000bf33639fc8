#include "usp/usp/iswccmdsupplierstrategy.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/usptrace.h"

#include <array>

namespace USP {

namespace {

    // A clone of the entry with its own feed reversed; null for none.
    RcCommandPtr reversedClone(const RcCommandPtr& entry)
    {
        RcCommandPtr clone = CCommand::cloneOf(entry.get());
        if (clone) {
            clone->setMyFFX(-entry->getMyFFX());
            clone->setMyFFY(-entry->getMyFFY());
        }
        return clone;
    }

    // A clone of the entry that carries the other's feed.
    RcCommandPtr cloneWithFeedOf(const RcCommandPtr& entry, const RcCommandPtr& feed)
    {
        RcCommandPtr clone = CCommand::cloneOf(entry.get());
        if (clone && feed) {
            clone->setMyFFX(feed->getMyFFX());
            clone->setMyFFY(feed->getMyFFY());
        }
        return clone;
    }

} // namespace

// --- back-stepping active ---------------------------------------------------------

CSwcCmdSupplierBackSteppingActive::CSwcCmdSupplierBackSteppingActive(
    CSwcCommandSupplierCB* callback, CSwcCommandHistory* history, CProcessor* processor)
    : ISwcCmdSupplierStrategy(callback, history)
    , mProcessor(processor)
{
}

void CSwcCmdSupplierBackSteppingActive::getNextCommand(RcCommandPtr& out, RcCommandPtr current)
{
    if (!getBackSteppingActiveCommand(current)) {
        traceText(TCSI::eTraceWarning,
            "USP::CSwcCmdSupplierBackSteppingActive::getNextCommand()   ! getBackSteppingActiveCommand(apCurrentCmd)  "
            "HistoryEnde erreicht --> weiter mit BackSteppingRestoring");
        mCallback->startBackSteppingRestoring();
    }
    mHistory->backStepDelivered = true;
    out = current;
}

bool CSwcCmdSupplierBackSteppingActive::getBackSteppingActiveCommand(RcCommandPtr& current)
{
    if (isIteratorAtHistoryEnd()) {
        traceText(TCSI::eTraceWarning,
            "USP::CSwcCmdSupplierBackSteppingActive::getBackSteppingActiveCommand()  --->  "
            "ISwcCmdSupplierStrategy::isIteratorAtHistoryEnd()");
        mHistory->restoredToNewest = false;
        return false;
    }
    const bool answer = mHistory->backSteppingJustStarted ? firstBackStep(current) : furtherBackStep(current);
    mHistory->restoredToNewest = false;
    return answer;
}

bool CSwcCmdSupplierBackSteppingActive::firstBackStep(RcCommandPtr& current)
{
    mHistory->backSteppingJustStarted = false;
    if (!isIteratorAtHistoryBegin() || mHistory->restoredToNewest)
        stepToOlder(true);
    const RcCommandPtr noted = entryAtIterator();
    RcCommandPtr toSew;
    if (isIteratorAtHistoryBegin()) {
        // Back-stepping begins at the needle: a fresh stitch at its X.
        toSew = mProcessor != nullptr ? mProcessor->getNextCommand(true) : RcCommandPtr();
        if (toSew) {
            if (current)
                toSew->setMyX(current->getMyX());
            addCommandToHistory(toSew);
        }
    } else {
        stepToNewer(true);
        toSew = entryAtIterator();
    }
    stepToOlder(true);
    if (toSew) {
        RcCommandPtr clone = CCommand::cloneOf(toSew.get());
        ZEL_ASSERT(clone);
        if (clone) {
            clone->setMyFFY(noted ? -noted->getMyFFY() : 0.0);
            clone->setMyFFX(noted ? -noted->getMyFFX() : 0.0);
            clone->setBalanceX(noted ? noted->getBalanceX() : 0.0F);
            clone->setBalanceY(noted ? noted->getBalanceY() : 0.0F);
            current = clone;
        }
    }
    return true;
}

bool CSwcCmdSupplierBackSteppingActive::furtherBackStep(RcCommandPtr& current)
{
    const RcCommandPtr entry = entryAtIterator();
    if (!entry)
        return true;
    std::int32_t type = entry->getType();
    RcCommandPtr clone = CCommand::cloneOf(entry.get());
    ZEL_ASSERT(clone);
    if (!clone)
        return true;
    current = clone;
    // The feed that led to this stitch is the older entry's: reversed, it
    // takes the fabric back there. The oldest has none left in the history:
    // it is sewn in place, and the next step ends the walk.
    stepToOlder(true);
    const RcCommandPtr source = entryAtIterator();
    if (source) {
        type = source->getType();
        stepToOlder(true);
        if (!isIteratorAtHistoryEnd())
            type = entryAtIterator()->getType();
        stepToNewer(true);
    }
    current->setType(type);
    current->setMyFFY(source ? -source->getMyFFY() : 0.0);
    current->setMyFFX(source ? -source->getMyFFX() : 0.0);
    current->setBalanceX(source ? source->getBalanceX() : 0.0F);
    current->setBalanceY(source ? source->getBalanceY() : 0.0F);
    if (source) {
        current->setMyY(source->getMyY());
        current->setZeroStitch(source->isZeroStitch());
        current->setPartial(source->isPartial());
    }
    return true;
}

bool CSwcCmdSupplierBackSteppingActive::getUpdatedCommands(
    RcCommandList& list, bool first, const RcCommandPtr&, PARI::PARAM_ID parameterId, bool)
{
    // Past the oldest is the end of the walk, not a lost iterator: it stays
    // for the answer false, or the walk would start over at the newest.
    std::int32_t index = 0;
    for (int i = 0; i < 2 && !isIteratorAtHistoryEnd() && findIteratorPosition(index); ++i)
        resetHistoryIterator();
    if (isIteratorAtHistoryEnd() || parameterId != PARI::SEW_BACK_STEPPING || mHistory->entries.empty())
        return false;
    if (!isIteratorAtHistoryBegin() || mHistory->restoredToNewest)
        stepToOlder(true);
    std::array<RcCommandPtr, 4> e;
    e[0] = entryAtIterator();
    std::int32_t steps = 0;
    for (std::size_t i = 1; i < e.size() && !isIteratorAtHistoryEnd(); ++i) {
        stepToOlder(true);
        ++steps;
        e[i] = entryAtIterator();
    }
    for (; steps > 0; --steps)
        stepToNewer(true);
    if (e[0] && e[1] && e[2] && e[3]) {
        if (first) {
            list.push_back(reversedClone(e[2]));
            list.push_back(reversedClone(e[3]));
            stepToOlder(true);
            stepToOlder(true);
        } else {
            list.push_back(reversedClone(e[0]));
            list.push_back(reversedClone(e[1]));
        }
    }
    // From the oldest the step above went past it: a wrap from there would
    // start the walk over at the newest stitch.
    if (!isIteratorAtHistoryEnd())
        stepToOlder(true);
    mHistory->backSteppingJustStarted = false;
    return true;
}

// --- back-stepping restoring ---------------------------------------------------------

CSwcCmdSupplierBackSteppingRestoring::CSwcCmdSupplierBackSteppingRestoring(
    CSwcCommandSupplierCB* callback, CSwcCommandHistory* history)
    : ISwcCmdSupplierStrategy(callback, history)
{
}

void CSwcCmdSupplierBackSteppingRestoring::getNextCommand(RcCommandPtr& out)
{
    mHistory->restoredToNewest = false;
    if (isIteratorAtHistoryEnd())
        stepToNewer(true);
    // The stored stitch itself, with its forward feed.
    out = entryAtIterator();
    if (isIteratorAtHistoryBegin()) {
        mCallback->startRegularSewing();
        return;
    }
    stepToNewer(true);
    if (isIteratorAtHistoryBegin())
        mHistory->restoredToNewest = true;
}

bool CSwcCmdSupplierBackSteppingRestoring::getUpdatedCommands(
    RcCommandList& list, bool first, const RcCommandPtr&, PARI::PARAM_ID parameterId, bool)
{
    if (parameterId != PARI::SEW_BACK_STEPPING || mHistory->entries.empty())
        return false;
    list.clear();
    // Newer only, never a wrap: past the newest stitch a wrap would go on at
    // the oldest, and restoring would hand the whole history out again.
    std::array<RcCommandPtr, 4> r;
    const bool onNewest = !stepToNewer(false);
    r[0] = onNewest ? RcCommandPtr() : entryAtIterator();
    std::int32_t steps = 0;
    for (std::size_t i = 1; r[0] && i < r.size() && stepToNewer(false); ++i) {
        ++steps;
        r[i] = entryAtIterator();
    }
    for (; steps > 0; --steps)
        stepToOlder(true);
    if (r[0] && r[1] && r[2] && r[3]) {
        if (first) {
            list.push_back(cloneWithFeedOf(r[2], r[1]));
            list.push_back(cloneWithFeedOf(r[3], r[2]));
            stepToNewer(false);
            stepToNewer(false);
        } else {
            list.push_back(CCommand::cloneOf(r[0].get()));
            list.push_back(cloneWithFeedOf(r[1], r[0]));
        }
    }
    stepToNewer(false);
    return true;
}

} // namespace USP

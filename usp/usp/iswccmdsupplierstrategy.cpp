/*
 * Keeps the list of stitches already handed out that regular sewing, back-stepping and restoring
 * walk through, and gives the strategies their default answers. New stitches enter at the front,
 * and the oldest leaves at the back once the capacity is reached. One iterator marks the current
 * stitch, and end() serves as a real position past the oldest. The strategies on one history share
 * that iterator, so a step taken through one of them shows in the others.
 */
#include "usp/usp/iswccmdsupplierstrategy.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/usptrace.h"

#include <iterator>

namespace USP {

namespace {

    constexpr const char* kSource = "usp/iswccmdsupplierstrategy";

} // namespace

void getMachineRangeX(const CProcessor* processor, double& minX, double& maxX)
{
    minX = -10000.0;
    maxX = 10000.0;
    const PARI::CParameterPtr range
        = processor != nullptr ? processor->getControlInputParameter(PARI::SEW_MACHINE_RANGE_X) : PARI::CParameterPtr();
    // Both bounds must be present to count: with only a maximum, for example, the range stays
    // -10000 to 10000.
    if (range && range->getMinValue() != nullptr && range->getMaxValue() != nullptr) {
        minX = range->getMinValue()->getDouble();
        maxX = range->getMaxValue()->getDouble();
    }
}

void CSwcCommandSupplierCB::startBackSteppingRestoring()
{
    reportMisuse("CSwcCommandSupplierCB::startBackSteppingRestoring()  base class does nothing", kSource, __LINE__);
}

void CSwcCommandSupplierCB::startRegularSewing()
{
    reportMisuse("CSwcCommandSupplierCB::startRegularSewing()  base class does nothing", kSource, __LINE__);
}

ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy(CSwcCommandSupplierCB* callback, CSwcCommandHistory* history)
    : mCallback(callback)
    , mHistory(history)
{
    ZEL_ASSERT(callback != nullptr);
    ZEL_ASSERT(history != nullptr);
    // Building a strategy also moves the others on this history back to the newest entry. In an
    // empty history begin() equals end(), so the iterator then stands past the oldest.
    if (mHistory != nullptr) {
        mHistory->iterator = mHistory->entries.begin();
        mHistory->iteratorIndex = 0;
    }
}

void ISwcCmdSupplierStrategy::addCommandToHistory(const RcCommandPtr& command)
{
    // Copied before the oldest makes room: a copy that fails loses nothing.
    RcCommandPtr entry = command ? command->clone() : RcCommandPtr();
    ZEL_ASSERT_AS(kSource, entry);
    if (!entry)
        return;
    // With the default capacity of 20, a 21st stitch first removes the oldest and the list stays
    // at 20. With a capacity of 0 the list still holds the latest stitch.
    if (mHistory->entries.size() >= mHistory->capacity && !mHistory->entries.empty())
        removeOldestCommand();
    entry->setMyOrientationAngle(0.0);
    entry->setSecondOrientationAngle(0.0);
    // The latest published tension; one without a number (a PC may publish
    // any value) is not valid, and the clone keeps its own.
    const PARI::CParameterPtr tension = PARI::getParameter(PARI::ZEL_THREAD_TENSION);
    const PARI::CVariant* value = tension ? tension->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value != nullptr && value->isNumeric())
        entry->setMyThreadTension(value->getFloat());
    entry->setMergeFlag(false);
    insertNewestCommand(entry);
    // insertNewestCommand leaves the iterator on the entry it stood on, so this step is needed to
    // make the fresh stitch the current one.
    resetHistoryIterator();
}

void ISwcCmdSupplierStrategy::getNextCommand(RcCommandPtr& out, RcCommandPtr) { getNextCommand(out); }

void ISwcCmdSupplierStrategy::getNextCommand(RcCommandPtr& out) { out.reset(); }

void ISwcCmdSupplierStrategy::removeOldestCommand()
{
    CSwcCommandHistory::TEntries& entries = mHistory->entries;
    if (entries.empty())
        return;
    auto oldest = std::prev(entries.end());
    // The type has to be read before the entry goes, and the count must fall with it because
    // hasMoveCommands answers from moveCount.
    if (*oldest && (*oldest)->getType() == eMoveDualLayered)
        --mHistory->moveCount;
    // An iterator on the removed entry stands past the oldest afterwards.
    const bool onIt = mHistory->iterator == oldest;
    entries.erase(oldest);
    if (onIt) {
        mHistory->iterator = entries.end();
        mHistory->iteratorIndex = static_cast<std::int32_t>(entries.size());
    }
}

void ISwcCmdSupplierStrategy::removeNewestCommand()
{
    CSwcCommandHistory::TEntries& entries = mHistory->entries;
    if (entries.empty())
        return;
    if (*entries.begin() && (*entries.begin())->getType() == eMoveDualLayered)
        --mHistory->moveCount;
    // Compared before pop_front, which invalidates an iterator on the removed entry.
    const bool onIt = mHistory->iterator == entries.begin();
    entries.pop_front();
    if (onIt) {
        mHistory->iterator = entries.begin();
        mHistory->iteratorIndex = 0;
    } else if (mHistory->iteratorIndex > 0) {
        // The iterator keeps its entry, but that entry is now one nearer the front: index 3
        // becomes 2.
        --mHistory->iteratorIndex;
    }
}

void ISwcCmdSupplierStrategy::appendOldestCommand(const RcCommandPtr& command)
{
    if (command && command->getType() == eMoveDualLayered)
        ++mHistory->moveCount;
    // In an empty list the iterator equals end() and would stay there after the insertion, so it
    // is put on the new entry explicitly.
    const bool wasEmpty = mHistory->entries.empty();
    mHistory->entries.push_back(command);
    if (wasEmpty)
        mHistory->iterator = mHistory->entries.begin();
}

void ISwcCmdSupplierStrategy::insertNewestCommand(const RcCommandPtr& command)
{
    // A null command is stored as well, but never counted as a move.
    if (command && command->getType() == eMoveDualLayered)
        ++mHistory->moveCount;
    const bool wasEmpty = mHistory->entries.empty();
    mHistory->entries.push_front(command);
    if (wasEmpty)
        mHistory->iterator = mHistory->entries.begin();
    else
        ++mHistory->iteratorIndex;
}

void ISwcCmdSupplierStrategy::resetHistoryIterator()
{
    if (mHistory->entries.empty())
        return;
    mHistory->iterator = mHistory->entries.begin();
    mHistory->iteratorIndex = 0;
}

bool ISwcCmdSupplierStrategy::findIteratorPosition(std::int32_t& index) const
{
    // Counts by walking the list instead of reading iteratorIndex. With three entries and the
    // iterator at end(), the result is true with index 3.
    index = 0;
    for (auto it = mHistory->entries.begin(); it != mHistory->entries.end(); ++it, ++index) {
        if (it == mHistory->iterator)
            return false;
    }
    return true;
}

// Older moves toward the back. With wrap, one step past the oldest entry is
// the end of the history (where back-stepping stops), from which a further
// step older starts at the newest again; without wrap the oldest is kept.
bool ISwcCmdSupplierStrategy::stepToOlder(bool wrap)
{
    CSwcCommandHistory::TEntries& entries = mHistory->entries;
    if (entries.empty())
        return false;
    if (isIteratorAtHistoryEnd()) {
        mHistory->iterator = entries.begin();
        mHistory->iteratorIndex = 0;
        return true;
    }
    // Staying on the oldest still returns true, so a caller cannot tell from the result that
    // nothing moved.
    if (!wrap && std::next(mHistory->iterator) == entries.end())
        return true;
    ++mHistory->iterator;
    ++mHistory->iteratorIndex;
    return true;
}

bool ISwcCmdSupplierStrategy::stepToNewer(bool wrap)
{
    CSwcCommandHistory::TEntries& entries = mHistory->entries;
    if (entries.empty())
        return false;
    if (isIteratorAtHistoryBegin()) {
        if (!wrap)
            return false;
        // Wrapping goes through end() so that the common decrement lands on the oldest: with three
        // entries the index becomes 3, then 2.
        mHistory->iterator = entries.end();
        mHistory->iteratorIndex = static_cast<std::int32_t>(entries.size());
    }
    --mHistory->iterator;
    --mHistory->iteratorIndex;
    return true;
}

RcCommandPtr ISwcCmdSupplierStrategy::entryAtIterator() const
{
    // end() must not be dereferenced; this test also covers an empty history.
    return isIteratorAtHistoryEnd() ? RcCommandPtr() : *mHistory->iterator;
}

} // namespace USP

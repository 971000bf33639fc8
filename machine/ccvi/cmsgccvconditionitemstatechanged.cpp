/*
 * Keeps, in one registry for the process, the last published state of each condition item, the
 * number of its observers and the violation reports it has left. A state being sent passes through
 * dispatchToReceivers(), which refuses ids that are no item, drops repeats and stores a change
 * before handing it on. The static functions work on the same registry under the channel's lock
 * and return copies.
 */
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"

#include "frame/bti/cscopedlock.h"
#include "frame/ossi/ossiassert.h"
#include "machine/ccvi/ccvitrace.h"
#include "machine/ccvi/cconditionitems.h"

#include <array>
#include <map>
#include <utility>

namespace CCVI {

namespace {

    // stateOf() returns these defaults for an item that was never published, so such an item
    // counts as fulfilled.
    struct CItemState {
        bool fulFilled = true;
        bool needsUserConfirmation = false;
    };

    // Guarded by the channel's lock; kept for the life of the process.
    struct CRegistry {
        std::map<std::int32_t, CItemState> states;
        std::array<std::int32_t, kConditionItemCount> observers {};
        std::map<std::int32_t, std::int32_t> violationLimits;
    };

    CRegistry& registry()
    {
        // Never deleted, so it stays usable while other static objects are destroyed at exit.
        static auto* const theRegistry = new CRegistry();
        return *theRegistry;
    }

    // The caller must keep the result in a named variable; a discarded temporary would release the
    // lock at once.
    BTI::CScopedLock lockRegistry() { return BTI::CScopedLock(CMsgCCVConditionItemStateChanged::channel().getLock()); }

    CItemState stateOf(std::int32_t itemId)
    {
        auto guard = lockRegistry();
        const auto found = registry().states.find(itemId);
        return found != registry().states.end() ? found->second : CItemState {};
    }

    bool isItem(std::int32_t itemId) { return itemId >= 0 && itemId < kConditionItemCount; }

} // namespace

bool CMsgCCVConditionItemStateChanged::dispatchToReceivers(
    MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    if (!isPublishable(mItemId, "CMsgCCVConditionItemStateChanged"))
        return false;
    auto& states = registry().states;
    const auto found = states.find(mItemId);
    // Both flags must match for a repeat. An item's first state always goes on, even if it equals
    // the defaults.
    if (found != states.end() && found->second.fulFilled == mFulFilled
        && found->second.needsUserConfirmation == mNeedsUserConfirmation)
        return false;
    // Stored before delivery, so a handler called from here that queries the item sees the new
    // state.
    states[mItemId] = { mFulFilled, mNeedsUserConfirmation };
    return IMessage::dispatchToReceivers(receivers, target);
}

bool CMsgCCVConditionItemStateChanged::isPublishable(std::int32_t itemId, const char* className)
{
    // An unknown name from outside becomes 0, so this is traced and not asserted. Ids such as -1
    // or 77 assert below.
    if (itemId == 0) {
        getTraceArea().traceText(TCSI::eTraceError, std::string(className) + ": no condition item, not delivered");
        return false;
    }
    ZEL_ASSERT(isItem(itemId));
    return isItem(itemId);
}

bool CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(std::int32_t itemId)
{
    return stateOf(itemId).fulFilled;
}

bool CMsgCCVConditionItemStateChanged::isUserConfirmationNeeded(std::int32_t itemId)
{
    return stateOf(itemId).needsUserConfirmation;
}

void CMsgCCVConditionItemStateChanged::setConditionItemObserved(std::int32_t itemId, bool on)
{
    ZEL_ASSERT(isItem(itemId));
    // Execution can continue after the assertion, so the index is checked again.
    if (!isItem(itemId))
        return;
    auto guard = lockRegistry();
    std::int32_t& count = registry().observers[static_cast<std::size_t>(itemId)];
    if (on) {
        ++count;
        return;
    }
    ZEL_ASSERT(count > 0);
    // An unmatched off leaves the count at 0; a negative count would hide the next observer.
    if (count > 0)
        --count;
}

bool CMsgCCVConditionItemStateChanged::isConditionItemObserved(std::int32_t itemId)
{
    ZEL_ASSERT(isItem(itemId));
    if (!isItem(itemId))
        return false;
    auto guard = lockRegistry();
    return registry().observers[static_cast<std::size_t>(itemId)] > 0;
}

std::int32_t CMsgCCVConditionItemStateChanged::getViolationReportLimit(std::int32_t itemId)
{
    auto guard = lockRegistry();
    const auto found = registry().violationLimits.find(itemId);
    return found != registry().violationLimits.end() ? found->second : -1;
}

void CMsgCCVConditionItemStateChanged::setViolationReportLimit(std::int32_t itemId, std::int32_t count)
{
    auto guard = lockRegistry();
    registry().violationLimits[itemId] = count;
}

// Uses up one report. With a limit of 1 the first call returns true and leaves 0, and the next
// returns false. Test and decrement share one lock, so two threads cannot both take the last
// report.
bool CMsgCCVConditionItemStateChanged::takeViolationReport(std::int32_t itemId)
{
    auto guard = lockRegistry();
    const auto found = registry().violationLimits.find(itemId);
    if (found == registry().violationLimits.end() || found->second < 0)
        return true;
    if (found->second == 0)
        return false;
    --found->second;
    return true;
}

void CMsgCCVConditionItemStateChanged::resetRegistry()
{
    auto guard = lockRegistry();
    // Replaces the contents and keeps the object, so the next state of any item counts as its
    // first.
    registry() = CRegistry {};
}

} // namespace CCVI

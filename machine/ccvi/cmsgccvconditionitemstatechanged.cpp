#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"

#include "frame/bti/cscopedlock.h"
#include "frame/ossi/ossiassert.h"
#include "machine/ccvi/cconditionitems.h"

#include <map>
#include <utility>

namespace CCVI {

namespace {

    struct CItemState {
        bool fulFilled = true;
        bool needsUserConfirmation = false;
    };

    // Guarded by the channel's lock; kept for the life of the process.
    std::map<std::int32_t, CItemState>& itemStates()
    {
        static auto* const states = new std::map<std::int32_t, CItemState>();
        return *states;
    }

    CItemState stateOf(std::int32_t itemId)
    {
        BTI::CScopedLock guard(CMsgCCVConditionItemStateChanged::channel().getLock());
        const auto found = itemStates().find(itemId);
        return found != itemStates().end() ? found->second : CItemState {};
    }

} // namespace

void CMsgCCVConditionItemStateChanged::describe(SERI::ISerContext& sink)
{
    mConditionItemName = getConditionItemName(mItemId);
    CTypedMessage::describe(sink);
}

void CMsgCCVConditionItemStateChanged::readFrom(SERI::IInputStreamer& streamer)
{
    CTypedMessage::readFrom(streamer);
    mItemId = getConditionItemId(mConditionItemName);
}

bool CMsgCCVConditionItemStateChanged::dispatchToReceivers(
    MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    ZEL_ASSERT(mItemId != 0);
    auto& states = itemStates();
    const auto found = states.find(mItemId);
    if (found != states.end() && found->second.fulFilled == mFulFilled
        && found->second.needsUserConfirmation == mNeedsUserConfirmation)
        return false;
    states[mItemId] = { mFulFilled, mNeedsUserConfirmation };
    return IMessage::dispatchToReceivers(receivers, target);
}

bool CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(std::int32_t itemId)
{
    return stateOf(itemId).fulFilled;
}

bool CMsgCCVConditionItemStateChanged::isUserConfirmationNeeded(std::int32_t itemId)
{
    return stateOf(itemId).needsUserConfirmation;
}

} // namespace CCVI

/*
 * Runs the script commands on single condition items, turning the item name into an id first. Two
 * of them answer at once from the item's last known state, while the third stays attached to the
 * confirm and cancel channels until a message for its id arrives.
 */
#include "machine/ccvi/ccmdccvconditionitem.h"

#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "trace/tcsi/tracetypes.h"

namespace CCVI {

namespace {

    // Id 0 for a name that is no item, traced.
    std::int32_t itemOf(CMDI::ICmd& command, const std::string& name)
    {
        const std::int32_t id = getConditionItemId(name);
        if (id == 0)
            command.trace("Invalid ConditionItemName!", TCSI::eTraceError);
        return id;
    }

    void reportTo(CMDI::ICmd& command, bool successful)
    {
        if (successful)
            command.notifySuccessful();
        else
            command.notifyFailed();
    }

} // namespace

void CCmdCCVConditionItemIsFulfilled::doExecute()
{
    const std::int32_t id = itemOf(*this, mConditionItemName);
    // The id test comes first, so an invalid name fails without a state lookup; otherwise an
    // unpublished item could pass as fulfilled.
    reportTo(*this, id != 0 && CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(id));
}

void CCmdCCVIsConditionItemObserved::doExecute()
{
    const std::int32_t id = itemOf(*this, mConditionItemName);
    reportTo(*this, id != 0 && CMsgCCVConditionItemStateChanged::isConditionItemObserved(id));
}

// Keeps the command off both channels until it is executed.
CCmdCCVWaitOnUserConfirmation::CCmdCCVWaitOnUserConfirmation() { detach(); }

void CCmdCCVWaitOnUserConfirmation::detach()
{
    CMsgCCVConditionItemUserCancelled::Receiver::detachFromChannel();
    CMsgCCVConditionItemUserConfirmed::Receiver::detachFromChannel();
}

void CCmdCCVWaitOnUserConfirmation::doExecute()
{
    mItemId = itemOf(*this, mConditionItemName);
    // Fails before attaching, so there is nothing to detach on this path.
    if (mItemId == 0) {
        notifyFailed();
        return;
    }
    CMsgCCVConditionItemUserCancelled::Receiver::attachToChannel();
    CMsgCCVConditionItemUserConfirmed::Receiver::attachToChannel();
}

void CCmdCCVWaitOnUserConfirmation::onMessage(const CMsgCCVConditionItemUserCancelled& message)
{
    if (!isRunning() || message.mItemId != mItemId)
        return;
    // Leaves both channels, not just this one, so that a confirmation that follows cannot end the
    // command again.
    detach();
    notifyFailed();
}

void CCmdCCVWaitOnUserConfirmation::onMessage(const CMsgCCVConditionItemUserConfirmed& message)
{
    if (!isRunning() || message.mItemId != mItemId)
        return;
    detach();
    notifySuccessful();
}

} // namespace CCVI

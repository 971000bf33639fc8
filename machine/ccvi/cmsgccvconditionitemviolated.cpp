#include "machine/ccvi/cmsgccvconditionitemviolated.h"

#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"

namespace CCVI {

void CMsgCCVConditionItemViolated::describe(SERI::ISerContext& sink)
{
    mConditionItemName = getConditionItemName(mItemId);
    CTypedMessage::describe(sink);
}

void CMsgCCVConditionItemViolated::readFrom(SERI::IInputStreamer& streamer)
{
    CTypedMessage::readFrom(streamer);
    mItemId = getConditionItemId(mConditionItemName);
}

bool CMsgCCVConditionItemViolated::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    if (!CMsgCCVConditionItemStateChanged::isPublishable(mItemId, kClassName)
        || !CMsgCCVConditionItemStateChanged::takeViolationReport(mItemId))
        return false;
    return IMessage::dispatchToReceivers(receivers, target);
}

} // namespace CCVI

#include "machine/ccvi/cmsgccvconditionitemviolated.h"

#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"

namespace CCVI {

bool CMsgCCVConditionItemViolated::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    if (!CMsgCCVConditionItemStateChanged::isPublishable(mItemId, kClassName)
        || !CMsgCCVConditionItemStateChanged::takeViolationReport(mItemId))
        return false;
    return IMessage::dispatchToReceivers(receivers, target);
}

} // namespace CCVI

#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"

#include "machine/ccvi/cconditionitems.h"

namespace CCVI {

void CMsgCCVConditionItemUserCancelled::describe(SERI::ISerContext& sink)
{
    mConditionItemName = getConditionItemName(mItemId);
    CTypedMessage::describe(sink);
}

void CMsgCCVConditionItemUserCancelled::readFrom(SERI::IInputStreamer& streamer)
{
    CTypedMessage::readFrom(streamer);
    mItemId = getConditionItemId(mConditionItemName);
}

} // namespace CCVI

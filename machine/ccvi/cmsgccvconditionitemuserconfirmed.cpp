#include "machine/ccvi/cmsgccvconditionitemuserconfirmed.h"

#include "machine/ccvi/cconditionitems.h"

namespace CCVI {

void CMsgCCVConditionItemUserConfirmed::describe(SERI::ISerContext& sink)
{
    mConditionItemName = getConditionItemName(mItemId);
    CTypedMessage::describe(sink);
}

void CMsgCCVConditionItemUserConfirmed::readFrom(SERI::IInputStreamer& streamer)
{
    CTypedMessage::readFrom(streamer);
    mItemId = getConditionItemId(mConditionItemName);
}

} // namespace CCVI

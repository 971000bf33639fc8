/*
 * Turns the lever item's value into the feed dog parameter, sent only when the up or down state
 * differs from the one last sent.
 */
#include "ui/uicsim/cuicsimfeeddog.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uicsim/cuicsimmodelpfeitem.h"

namespace UICSim {

CUICSimFeedDog::CUICSimFeedDog()
    : mLever(new CUICSimModelPFEItem(kItemName))
{
    mLever->addRef();
    mLever->addListener(this);
}

CUICSimFeedDog::~CUICSimFeedDog()
{
    mLever->removeListener(this);
    mLever->release();
}

void CUICSimFeedDog::modelChanged()
{
    const bool up = mLever->getValue() == 0.0F;
    // Before the first report mPublished is empty and equals neither state, so that one is sent.
    if (mPublished == up)
        return;
    mPublished = up;
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_FEED_DOG_IS_UP, new PARI::CVariant(up))));
}

} // namespace UICSim

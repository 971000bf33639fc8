#include "machine/mssi/mssiregistration.h"

#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "machine/mssi/cmsgmsstogglestopposition.h"

namespace MSSI {

void registerMessages()
{
    CMsgMSSResult::registerCreator();
    CMsgMSSSet::registerCreator();
    CMsgMSSToggleStopPosition::registerCreator();
}

} // namespace MSSI

#include "axes/ufyi/ufyiregistration.h"

#include "axes/ufyi/cmsgufysetmaxtraversingrangemm.h"
#include "axes/ufyi/cmsgufysetworkfeedmm.h"
#include "axes/ufyi/cmsgufyworkfeedstatechanged.h"

namespace UFYI {

void registerMessages()
{
    CMsgUFYSetMaxTraversingRangeMm::registerCreator();
    CMsgUFYSetWorkFeedMm::registerCreator();
    CMsgUFYWorkFeedStateChanged::registerCreator();
}

} // namespace UFYI

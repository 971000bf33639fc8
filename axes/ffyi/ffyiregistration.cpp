#include "axes/ffyi/ffyiregistration.h"

#include "axes/ffyi/cmsgffysetmaxtraversingrangemm.h"
#include "axes/ffyi/cmsgffysetworkfeedmm.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"

namespace FFYI {

void registerMessages()
{
    CMsgFFYSetMaxTraversingRangeMm::registerCreator();
    CMsgFFYSetWorkFeedMm::registerCreator();
    CMsgFFYWorkFeedStateChanged::registerCreator();
}

} // namespace FFYI

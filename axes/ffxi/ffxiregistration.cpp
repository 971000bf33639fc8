#include "axes/ffxi/ffxiregistration.h"

#include "axes/ffxi/cmsgffxsetmaxtraversingrangemm.h"
#include "axes/ffxi/cmsgffxsetworkfeedmm.h"
#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"

namespace FFXI {

void registerMessages()
{
    CMsgFFXSetMaxTraversingRangeMm::registerCreator();
    CMsgFFXSetWorkFeedMm::registerCreator();
    CMsgFFXWorkFeedStateChanged::registerCreator();
}

} // namespace FFXI

#include "axes/ffxi/ffxiregistration.h"

#include "axes/ffxi/ccmdffxposition.h"
#include "axes/ffxi/cmsgffxcalibrate.h"
#include "axes/ffxi/cmsgffxmovetopositionsteps.h"
#include "axes/ffxi/cmsgffxsetcurrent.h"
#include "axes/ffxi/cmsgffxsetmaxtraversingrangemm.h"
#include "axes/ffxi/cmsgffxsetworkfeedmm.h"
#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"

namespace FFXI {

void registerMessages()
{
    CMsgFFXCalibrate::registerCreator();
    CMsgFFXMoveToPositionSteps::registerCreator();
    CMsgFFXSetCurrent::registerCreator();
    CMsgFFXSetMaxTraversingRangeMm::registerCreator();
    CMsgFFXSetWorkFeedMm::registerCreator();
    CMsgFFXWorkFeedStateChanged::registerCreator();
}

void registerCommands()
{
    CCmdFFXPopPositionMm::registerCreator();
    CCmdFFXPushPositionMm::registerCreator();
    CCmdFFXSetWorkFeedMm::registerCreator();
}

} // namespace FFXI

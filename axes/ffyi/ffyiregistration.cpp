/*
 * Registers the creators of the feed's messages and position commands with their factories. The
 * two functions are separate, so calling one leaves the other kind unregistered.
 */
#include "axes/ffyi/ffyiregistration.h"

#include "axes/ffyi/ccmdffyposition.h"
#include "axes/ffyi/cmsgffycalibrate.h"
#include "axes/ffyi/cmsgffymovetopositionsteps.h"
#include "axes/ffyi/cmsgffysetcurrent.h"
#include "axes/ffyi/cmsgffysetmaxtraversingrangemm.h"
#include "axes/ffyi/cmsgffysetworkfeedmm.h"
#include "axes/ffyi/cmsgffystepperstrategy.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"

namespace FFYI {

// A message class added to the package needs its own line here, or the factory has no creator for
// it.
void registerMessages()
{
    CMsgFFYCalibrate::registerCreator();
    CMsgFFYMoveToPositionSteps::registerCreator();
    CMsgFFYSetCurrent::registerCreator();
    CMsgFFYSetMaxTraversingRangeMm::registerCreator();
    CMsgFFYSetWorkFeedMm::registerCreator();
    CMsgFFYStepperStrategy::registerCreator();
    CMsgFFYWorkFeedStateChanged::registerCreator();
}

void registerCommands()
{
    CCmdFFYIsReverseFeed::registerCreator();
    CCmdFFYMoveToVariableMm::registerCreator();
    CCmdFFYPopPosition::registerCreator();
    CCmdFFYPushPosition::registerCreator();
    CCmdFFYWorkFeedMmToVariable::registerCreator();
}

} // namespace FFYI

/*
 * Enters the message types of the package into the factory, one call per type. A new message type
 * needs its own line here, as nothing in this function finds types by itself.
 */
#include "axes/ufyi/ufyiregistration.h"

#include "axes/ufyi/cmsgufycalibrate.h"
#include "axes/ufyi/cmsgufymovetopositionsteps.h"
#include "axes/ufyi/cmsgufysetcurrent.h"
#include "axes/ufyi/cmsgufysetmaxtraversingrangemm.h"
#include "axes/ufyi/cmsgufysetworkfeedmm.h"
#include "axes/ufyi/cmsgufyworkfeedstatechanged.h"

namespace UFYI {

void registerMessages()
{
    CMsgUFYCalibrate::registerCreator();
    CMsgUFYMoveToPositionSteps::registerCreator();
    CMsgUFYSetCurrent::registerCreator();
    CMsgUFYSetMaxTraversingRangeMm::registerCreator();
    CMsgUFYSetWorkFeedMm::registerCreator();
    CMsgUFYWorkFeedStateChanged::registerCreator();
}

} // namespace UFYI

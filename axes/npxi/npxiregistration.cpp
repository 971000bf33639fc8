/*
 * Enters the creators of the package's messages and commands, one explicit call per class, in two
 * separate functions.
 */
#include "axes/npxi/npxiregistration.h"

#include "axes/npxi/ccmdnpxposition.h"
#include "axes/npxi/cmsgnpxcalibrate.h"
#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxmovetopositionsteps.h"
#include "axes/npxi/cmsgnpxsetcurrent.h"
#include "axes/npxi/cmsgnpxsetmaxtraversingrangemm.h"
#include "axes/npxi/cmsgnpxstatechanged.h"

namespace NPXI {

// A message class that is added to the package needs its own line here, as nothing registers
// itself.
void registerMessages()
{
    CMsgNPXCalibrate::registerCreator();
    CMsgNPXMoveToPositionMm::registerCreator();
    CMsgNPXMoveToPositionSteps::registerCreator();
    CMsgNPXSetCurrent::registerCreator();
    CMsgNPXSetMaxTraversingRangeMm::registerCreator();
    CMsgNPXStateChanged::registerCreator();
}

// Not called by registerMessages, so a program that needs both has to call both.
void registerCommands()
{
    CCmdNPXMoveToPositionMm::registerCreator();
    CCmdNPXMoveToVariableMm::registerCreator();
    CCmdNPXMoveToVariableSteps::registerCreator();
    CCmdNPXPopPositionMm::registerCreator();
    CCmdNPXPositionMmToVariable::registerCreator();
    CCmdNPXPushPositionMm::registerCreator();
}

} // namespace NPXI

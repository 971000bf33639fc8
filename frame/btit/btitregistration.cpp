/*
 * Each function hands over to the registerCreator of the classes themselves, so a further message
 * or command needs its own line here.
 */
#include "frame/btit/btitregistration.h"

#include "frame/btit/ccmdbtitperformancetest.h"
#include "frame/btit/cmsgbtitperformancetest.h"
#include "frame/btit/cmsgbtitschneeflockenkurve.h"

namespace BTIT {

void registerMessages()
{
    CMsgBTITPerformancetest::registerCreator();
    CMsgBTITSchneeflockenkurve::registerCreator();
}

void registerCommands() { CCmdBTITPerformancetest::registerCreator(); }

} // namespace BTIT

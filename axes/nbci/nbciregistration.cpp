/*
 * Runs the creator registration of the package's message classes and, apart from them, of its
 * script command; a class added to the package needs its own call here to be registered too.
 */
#include "axes/nbci/nbciregistration.h"

#include "axes/nbci/ccmdnbcstate.h"
#include "axes/nbci/cmsgnbcenabledeclutch.h"
#include "axes/nbci/cmsgnbcsetbastingmagnet.h"
#include "axes/nbci/cmsgnbcsetneedlebarclutch.h"
#include "axes/nbci/cmsgnbcskipstitch.h"
#include "axes/nbci/cmsgnbcstatechanged.h"

namespace NBCI {

void registerMessages()
{
    CMsgNBCEnableDeclutch::registerCreator();
    CMsgNBCSetBastingMagnet::registerCreator();
    CMsgNBCSetNeedleBarClutch::registerCreator();
    CMsgNBCSkipStitch::registerCreator();
    CMsgNBCStateChanged::registerCreator();
}

void registerCommands() { CCmdNBCState::registerCreator(); }

} // namespace NBCI

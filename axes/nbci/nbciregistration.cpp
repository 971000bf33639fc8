#include "axes/nbci/nbciregistration.h"

#include "axes/nbci/cmsgnbcenabledeclutch.h"
#include "axes/nbci/cmsgnbcsetneedlebarclutch.h"
#include "axes/nbci/cmsgnbcskipstitch.h"
#include "axes/nbci/cmsgnbcstatechanged.h"

namespace NBCI {

void registerMessages()
{
    CMsgNBCEnableDeclutch::registerCreator();
    CMsgNBCSetNeedleBarClutch::registerCreator();
    CMsgNBCSkipStitch::registerCreator();
    CMsgNBCStateChanged::registerCreator();
}

} // namespace NBCI

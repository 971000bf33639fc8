#include "axes/npxi/npxiregistration.h"

#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxsetmaxtraversingrangemm.h"
#include "axes/npxi/cmsgnpxstatechanged.h"

namespace NPXI {

void registerMessages()
{
    CMsgNPXMoveToPositionMm::registerCreator();
    CMsgNPXSetMaxTraversingRangeMm::registerCreator();
    CMsgNPXStateChanged::registerCreator();
}

} // namespace NPXI

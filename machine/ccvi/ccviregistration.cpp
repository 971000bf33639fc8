#include "machine/ccvi/ccviregistration.h"

#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvlimit.h"

namespace CCVI {

void registerMessages()
{
    CMsgCCVConditionItemStateChanged::registerCreator();
    CMsgCCVLimit::registerCreator();
    CMsgCCVConditionItemUserCancelled::registerCreator();
}

} // namespace CCVI

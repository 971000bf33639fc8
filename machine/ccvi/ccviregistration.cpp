#include "machine/ccvi/ccviregistration.h"

#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"
#include "machine/ccvi/cmsgccvlimit.h"

namespace CCVI {

void registerMessages()
{
    CMsgCCVConditionItemStateChanged::registerCreator();
    CMsgCCVLimit::registerCreator();
    CMsgCCVConditionItemUserCancelled::registerCreator();
    CMsgCCVCheckConditionSet::registerCreator();
    CMsgCCVCheckAndAssertConditionSet::registerCreator();
    CMsgCCVIgnoreConditionSet::registerCreator();
    CMsgCCVConditionSetResult::registerCreator();
}

} // namespace CCVI

/*
 * Registers the package's messages and script commands by calling registerCreator() on each class.
 * The two functions do not call each other, so a program that needs both calls both, as the
 * command tests do in their SetUp(). The list is written out by hand, with no loop or table that
 * would pick up a new class.
 */
#include "machine/ccvi/ccviregistration.h"

#include "machine/ccvi/ccmdccvcheckandassertconditionset.h"
#include "machine/ccvi/ccmdccvcheckconditionset.h"
#include "machine/ccvi/ccmdccvconditionitem.h"
#include "machine/ccvi/ccmdccvlimit.h"
#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemuserconfirmed.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvconditionsetusercancelled.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"
#include "machine/ccvi/cmsgccvlimit.h"

namespace CCVI {

// A message class added to the package needs a line of its own here.
void registerMessages()
{
    CMsgCCVConditionItemStateChanged::registerCreator();
    CMsgCCVLimit::registerCreator();
    CMsgCCVConditionItemUserCancelled::registerCreator();
    CMsgCCVConditionItemUserConfirmed::registerCreator();
    CMsgCCVConditionItemViolated::registerCreator();
    CMsgCCVCheckConditionSet::registerCreator();
    CMsgCCVCheckAndAssertConditionSet::registerCreator();
    CMsgCCVIgnoreConditionSet::registerCreator();
    CMsgCCVConditionSetResult::registerCreator();
    CMsgCCVConditionSetUserCancelled::registerCreator();
}

// Scripts refer to these commands by class name, as in the element "CCmdCCVLimit", so each command
// needs its own entry.
void registerCommands()
{
    CCmdCCVCheckAndAssertConditionSet::registerCreator();
    CCmdCCVCheckConditionSet::registerCreator();
    CCmdCCVConditionItemIsFulfilled::registerCreator();
    CCmdCCVIsConditionItemObserved::registerCreator();
    CCmdCCVLimit::registerCreator();
    CCmdCCVLimitToVariable::registerCreator();
    CCmdCCVLimitVariable::registerCreator();
    CCmdCCVWaitOnUserConfirmation::registerCreator();
}

} // namespace CCVI

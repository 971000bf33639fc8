/*
 * Registers the creators of the package's messages and of its script commands in two separate
 * calls; a new class needs its line in the matching one.
 */
#include "machine/kici/kiciregistration.h"

#include "machine/kici/ccmdkiccheckkeystate.h"
#include "machine/kici/ccmdkiccheckledstate.h"
#include "machine/kici/ccmdkicledstatetovariable.h"
#include "machine/kici/cmsgkicactivateled.h"
#include "machine/kici/cmsgkickeystatechanged.h"

namespace KICI {

void registerMessages()
{
    CMsgKICActivateLED::registerCreator();
    CMsgKICKeyStateChanged::registerCreator();
}

void registerCommands()
{
    CCmdKICCheckKeyState::registerCreator();
    CCmdKICCheckLEDState::registerCreator();
    CCmdKICLEDStateToVariable::registerCreator();
}

} // namespace KICI

/*
 * Enters the message and command classes into their factories, one explicit call per class. After
 * that they can be created from a class name alone, as the test does with findCreator() and
 * createCommand().
 */
#include "thread/ttai/ttairegistration.h"

#include "thread/ttai/ccmdttacommands.h"
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/cmsgttaregulationstatechanged.h"
#include "thread/ttai/cmsgttaresetnotension.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasetapparatusmode.h"
#include "thread/ttai/cmsgttasetnotension.h"
#include "thread/ttai/cmsgttasettension.h"
#include "thread/ttai/cmsgttasteppercalibrate.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttai/cmsgttasteppermovetoregulatorposition.h"
#include "thread/ttai/cmsgttasteppermovetotension.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"
#include "thread/ttai/cmsgttastepperstrategy.h"

namespace TTAI {

// Covers the thirteen message types whose headers are included above. A new type needs its include
// and its line here, and an entry in the test's list so that a forgotten call is noticed.
void registerMessages()
{
    CMsgTTAApparatusConfigurationChanged::registerCreator();
    CMsgTTARegulationStateChanged::registerCreator();
    CMsgTTAResetNoTension::registerCreator();
    CMsgTTAScriptStateChanged::registerCreator();
    CMsgTTASetApparatusMode::registerCreator();
    CMsgTTASetNoTension::registerCreator();
    CMsgTTASetTension::registerCreator();
    CMsgTTAStepperCalibrate::registerCreator();
    CMsgTTAStepperMoveToPosition::registerCreator();
    CMsgTTAStepperMoveToRegulatorPosition::registerCreator();
    CMsgTTAStepperMoveToTension::registerCreator();
    CMsgTTAStepperStateChanged::registerCreator();
    CMsgTTAStepperStrategy::registerCreator();
}

// The six script commands share one header. They go to the command factory, so a command and a
// message are looked up in different places.
void registerCommands()
{
    CCmdTTAScriptStateChanged::registerCreator();
    CCmdTTASetThreadTension::registerCreator();
    CCmdTTAStepperMoveToPosition::registerCreator();
    CCmdTTAStepperMoveToVariable::registerCreator();
    CCmdTTAStepperPopPosition::registerCreator();
    CCmdTTAStepperPushPosition::registerCreator();
}

} // namespace TTAI

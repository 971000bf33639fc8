/*
 * Calls registerCreator for the package's message and command classes; a class can be made by name
 * only after that, so a new one needs its line here.
 */
#include "machine/pdci/pdciregistration.h"

#include "machine/pdci/ccmdpdcclick.h"
#include "machine/pdci/cmsgpdccalibrationdone.h"
#include "machine/pdci/cmsgpdccalibrationresult.h"
#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "machine/pdci/cmsgpdcsetcalibrationpoint.h"

namespace PDCI {

void registerMessages()
{
    CMsgPDCCalibrationDone::registerCreator();
    CMsgPDCCalibrationResult::registerCreator();
    CMsgPDCPointingStateChanged::registerCreator();
    CMsgPDCSetCalibrationPoint::registerCreator();
}

void registerCommands() { CCmdPDCClick::registerCreator(); }

} // namespace PDCI

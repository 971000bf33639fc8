/*
 * Enters the package's messages and script commands into their factories, one registerCreator call
 * per class. A class added to the package needs its line here before it can be made by its name;
 * the test fixture calls both functions before it starts any script.
 */
#include "axes/pfpi/pfpiregistration.h"

#include "axes/pfpi/ccmdpfpstepper.h"
#include "axes/pfpi/cmsgpfpcontrolunit.h"
#include "axes/pfpi/cmsgpfpsteppercalibrate.h"
#include "axes/pfpi/cmsgpfpsteppermovetoposition.h"
#include "axes/pfpi/cmsgpfpsteppermovetopositionmm.h"
#include "axes/pfpi/cmsgpfpstepperstatechanged.h"
#include "axes/pfpi/cmsgpfpstepperstrategy.h"

namespace PFPI {

void registerMessages()
{
    CMsgPFPControlUnit::registerCreator();
    CMsgPFPStepperCalibrate::registerCreator();
    CMsgPFPStepperMoveToPosition::registerCreator();
    CMsgPFPStepperMoveToPositionMm::registerCreator();
    CMsgPFPStepperStateChanged::registerCreator();
    CMsgPFPStepperStrategy::registerCreator();
}

void registerCommands()
{
    CCmdPFPCurrentPositionToVariable::registerCreator();
    CCmdPFPStepperMoveToPosition::registerCreator();
    CCmdPFPStepperMoveToPositionMm::registerCreator();
    CCmdPFPStepperMoveToVariableMm::registerCreator();
    CCmdPFPStepperMoveToVariablePosition::registerCreator();
}

} // namespace PFPI

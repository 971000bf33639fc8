/*
 * Supplies the answers of a stepper without motion support: requests are refused with false and a
 * strategy is ignored.
 */
#include "io/iopi/istepper.h"

#include "trace/tcsi/tcsiassert.h"

namespace IOPI {

bool IStepper::doMoveToSensor(std::int32_t, IDigitalInput*, IStepperMotionDoneCB*) { return false; }

bool IStepper::doExecuteMotion(IInterruptCB*) { return false; }

bool IStepper::doPrepareMotion(std::int32_t, std::int32_t) { return false; }

void IStepper::setMotionStrategy(const CStepperRampStrategyRef&) {}

bool IStepper::hasMotionFailed() { return false; }

void IStepper::setReferenceSensor(std::int32_t mode, IDigitalInput*)
{
    // Clearing with mode 0 passes quietly; another mode asserts.
    if (mode != 0)
        TCSI::assertFailed("iopi/istepper", 96);
}

} // namespace IOPI

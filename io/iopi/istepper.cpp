#include "io/iopi/istepper.h"

#include "frame/ossi/ossiassert.h"

namespace IOPI {

bool IStepper::doMoveToSensor(std::int32_t, IDigitalInput*, IStepperMotionDoneCB*) { return false; }

bool IStepper::doExecuteMotion(IInterruptCB*) { return false; }

bool IStepper::doPrepareMotion(std::int32_t, std::int32_t) { return false; }

void IStepper::setMotionStrategy(const CStepperRampStrategyRef&) {}

bool IStepper::hasMotionFailed() { return false; }

void IStepper::setReferenceSensor(std::int32_t mode, IDigitalInput*) { ZEL_ASSERT(mode == 0); }

} // namespace IOPI

/*
 * Holds back the end of a reference run until the axis position has been written. Both end reports
 * lead to settle(), which notes the outcome and arms a one-shot timer; its message writes the
 * position and only then passes the outcome to the base class.
 */
#include "io/uhd/csteppercmdcalibrate.h"

#include "frame/ossi/ossiassert.h"

#include <cstdlib>

namespace UHD {

CStepperCmdCalibrate::CStepperCmdCalibrate(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
    const IOPI::CStepperRampStrategyRef& strategy, std::int32_t positionAfterCalibration, std::int32_t steps,
    std::int32_t* currentPosition)
    : IStepperCmd(trigger, executor)
    , mStrategy(strategy)
    , mPositionAfterCalibration(positionAfterCalibration)
    , mSteps(steps)
    , mCurrentPosition(currentPosition)
{
    if (executor == nullptr)
        OSSI::assertFailed("uhd/csteppercmdcalibrate", 50);
}

void* CStepperCmdCalibrate::operator new(std::size_t size)
{
    // A derived class inherits this operator and would ask for its own size, which the pool's
    // blocks are not made for.
    if (size != sizeof(CStepperCmdCalibrate))
        OSSI::assertFailed("uhd/csteppercmdcalibrate", 38);
    return CPooledClass::operator new(size);
}

void CStepperCmdCalibrate::operator delete(void* block) { CPooledClass::operator delete(block); }

bool CStepperCmdCalibrate::mergeFrom(UHDI::IStepperCmd* newer)
{
    // All conditions are checked before anything is copied, so a refused merge leaves this command
    // as it was.
    auto* calibration = dynamic_cast<CStepperCmdCalibrate*>(newer);
    if (calibration == nullptr || calibration->getTrigger() != getTrigger()
        || calibration->getExecutor() != getExecutor())
        return false;
    mStrategy = calibration->mStrategy;
    mPositionAfterCalibration = calibration->mPositionAfterCalibration;
    mSteps = calibration->mSteps;
    setUserValue(calibration->getUserValue());
    return true;
}

std::int32_t CStepperCmdCalibrate::getCalculatedTime() const
{
    // Without a strategy the settling time is left out as well.
    if (!mStrategy)
        return 0;
    std::int32_t steps = std::abs(mSteps);
    std::int32_t timeUs = 0;
    mStrategy->apply(steps, timeUs, nullptr);
    return static_cast<std::int32_t>(kSettleMs * 1000) - timeUs;
}

void CStepperCmdCalibrate::onDone() { settle(false); }

void CStepperCmdCalibrate::onFailed() { settle(true); }

void CStepperCmdCalibrate::settle(bool failed)
{
    // One end per run; a second report while the first settles is dropped.
    if (isArmed())
        return;
    // The first report decides: a failure that arrives 3 ms after a done is ignored, and the run
    // still ends as done.
    mFailed = failed;
    startTimerOnce(kSettleMs);
}

void CStepperCmdCalibrate::onMessage(const MSGI::CMsgTimer&)
{
    // Written after a failed run too, and before the end is passed on, so that whoever hears of
    // the end finds the new position.
    if (mCurrentPosition != nullptr)
        *mCurrentPosition = mPositionAfterCalibration;
    // The calls name the base class because the overrides here would lead back to settle() and arm
    // the timer again.
    if (mFailed)
        IStepperCmd::onFailed();
    else
        IStepperCmd::onDone();
}

} // namespace UHD

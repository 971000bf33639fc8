#pragma once

#include "frame/mmu/cpooledclass.h"
#include "io/uhdi/isteppercmd.h"
#include "messaging/msgi/cmsgtimer.h"

#include <cstddef>
#include <cstdint>

namespace UHD {

// A reference run of the handler's axis. Its end, done or failed, is passed
// on 10 ms later, once the handler's position variable holds the position
// after calibration. Built on the handler's thread, where that timer runs.
class CStepperCmdCalibrate : public UHDI::IStepperCmd,
                             public MMU::CPooledClass<CStepperCmdCalibrate, 32>,
                             public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kClassName = "CStepperCmdCalibrate";
    // From the end of the reference run to the position being written.
    static constexpr std::uint32_t kSettleMs = 10;

    // The executor must be given. steps: signed, the sign is the direction.
    CStepperCmdCalibrate(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
        const IOPI::CStepperRampStrategyRef& strategy, std::int32_t positionAfterCalibration, std::int32_t steps,
        std::int32_t* currentPosition);

    // From the class's pool; only for objects of the class itself.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    bool mergeFrom(UHDI::IStepperCmd* newer) override;
    std::int32_t getTargetPosition() const override { return mPositionAfterCalibration; }
    // The time the strategy takes for the steps, and 10 ms more.
    std::int32_t getCalculatedTime() const override;
    std::int32_t getStepsToGo() const override { return mSteps; }
    IOPI::CStepperRampStrategyRef getMotionStrategy() const override { return mStrategy; }

    void onDone() override;
    void onFailed() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

private:
    void settle(bool failed);

    IOPI::CStepperRampStrategyRef mStrategy;
    std::int32_t mPositionAfterCalibration;
    std::int32_t mSteps;
    std::int32_t* mCurrentPosition;
    bool mFailed = false;
};

} // namespace UHD

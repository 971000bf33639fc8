#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>

class OMThread;

namespace UMS {

class CDrive;

// Changes the motor's speed in steps, one every 20 ms, each applied through
// the drive. No ramp runs below 100 rpm: a target below it ends the ramp at
// 0. init { } accelerate { }; its events are taken at once.
class CSpeedRamp : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::int32_t kMinimumSpeed = 100;
    static constexpr std::uint32_t kTimerPeriodMs = 20;

    CSpeedRamp(CDrive& drive, OMThread* thread);
    ~CSpeedRamp() override;

    // Starts or re-aims a ramp; the first step is applied at once.
    void startRamp(std::int32_t start, std::int32_t target, std::int32_t step);
    // The speed applied last stays on the motor.
    void stopRamp();
    // While a ramp runs: its current speed, and true.
    bool getCurrentSpeed(std::int32_t& speed) const;
    bool isRunning() const { return mRunning; }

    void onMessage(const MSGI::CMsgTimer& tick) override;

private:
    struct Chart;

    // One step; true when the ramp is done.
    bool rampStep();

    CDrive& mDrive;
    std::int32_t mStep = 0;
    std::int32_t mTarget = 0;
    std::int32_t mCurrent = 0;
    std::int32_t mStart = 0;
    bool mRunning = false;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS

#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>

class OMThread;

namespace IOPI {
class IDigitalOutput;
}

namespace UMS {

class CBrakeObserver;

// Switches the brake on, for good (duty 100) or in pulses of a duty in
// tenths of a 10-tick period, and tells the brake observer each 10 ms tick
// the brake was on. NotBraking { } Braking { BrakeOn, BrakeOff }; its events
// are taken at once.
class CBrakePWM : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::int32_t kPeriod = 10;
    static constexpr std::uint32_t kTickMs = 10;

    explicit CBrakePWM(OMThread* thread);
    ~CBrakePWM() override;

    // Before the chart starts; either may be none.
    void setBrake(IOPI::IDigitalOutput* brake, CBrakeObserver* observer);
    void startBrake(std::int32_t dutyPercent);
    void stopBrake();

    void onMessage(const MSGI::CMsgTimer& tick) override;

private:
    struct Chart;

    void setOutput(std::int32_t value);

    std::int32_t mOnTicks = 0;
    std::int32_t mTickCounter = 0;
    IOPI::IDigitalOutput* mBrake = nullptr;
    CBrakeObserver* mObserver = nullptr;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS

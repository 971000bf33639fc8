#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace IOPI {
class IDigitalOutput;
}

namespace TWD {
class CThreadWatchDog;
}

namespace USS {

// Drives the safety circuit's two clocks: starts the flip-flop and keeps the
// monoflop retriggered while every watched thread keeps its deadline.
// idle, waitFFStart1 (5 ms), waitFFStart2 (5 ms), triggerMF.
class CTriggerMonoFlop : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kFlipFlopClockPoint = "doScFlipflopClock";
    static constexpr const char* kMonoFlopClockPoint = "doScMonoflopClock";
    // High writes of one clock pulse.
    static constexpr int kPulseLength = 10;

    explicit CTriggerMonoFlop(OMThread* thread);
    ~CTriggerMonoFlop() override;

    // Both clocks from the registry; false (with an Error naming it) when
    // one is missing or no digital output.
    bool resolveOutputs();
    void initialize(SYMI::CConfirmationTokenPtr token, std::uint32_t periodMs);
    bool startBehavior() override;

    void startTrigger();
    void stopTrigger();
    void onMessage(const MSGI::CMsgTimer&) override;

    bool isTriggering() const;
    std::uint32_t getPeriodMs() const { return mPeriodMs; }

private:
    struct Chart;
    void pulse(IOPI::IDigitalOutput* output);
    void set(IOPI::IDigitalOutput* output, std::int32_t value);

    std::uint32_t mPeriodMs = 20;
    std::unique_ptr<TWD::CThreadWatchDog> mWatchDog;
    IOPI::IDigitalOutput* mFlipFlop = nullptr;
    IOPI::IDigitalOutput* mMonoFlop = nullptr;

    OMChartPtr<Chart> mChart;
};

} // namespace USS

#pragma once

#include "io/iopi/cmsgiopsteppertiming.h"
#include "io/iopi/istepperrampstrategy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UHD {

// Walks each prepared motion's ramp once more and sends its step times, a
// step of a block repeated r times appearing r times, for diagnostics.
class CIOPDiagnosticStepper : public IOPI::IStepperRampStrategy::IStepperRampCB,
                              public IOPI::CMsgIOPStepperTiming::CMsgIOPStepperTimingSender {
public:
    explicit CIOPDiagnosticStepper(const std::string& stepperName)
        : mStepperName(stepperName)
    {
    }

    void beginBlock(std::int32_t repeat) override { mRepeat = repeat; }
    void addStep(std::uint16_t stepUs) override;

    // False without a strategy; otherwise sends the walk's step times.
    bool simulate(std::int32_t steps, std::int32_t timeUs);
    void setMotionStrategy(const IOPI::CStepperRampStrategyRef& strategy) { mStrategy = strategy; }

private:
    std::int32_t mRepeat = 0;
    IOPI::CStepperRampStrategyRef mStrategy;
    std::string mStepperName;
    std::vector<std::int32_t> mStepTimes;
};

} // namespace UHD

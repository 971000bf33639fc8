#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// The µs the first steps of a move take: walks a strategy and adds up the
// step and pause times reported until the step limit is reached.
class CStepperRampActualTimeCalculator : public IStepperRampStrategy::IStepperRampCB {
public:
    // 0xFFFF when the limit lies beyond the steps, 0 without a strategy;
    // the sum wraps at 16 bits.
    std::uint16_t calculate(const IStepperRampStrategy* strategy, std::int32_t steps, std::int32_t limit);
    // The time the walk left, negated.
    std::uint16_t getTimeLeft() const { return mTimeLeft; }

    void beginBlock(std::int32_t repeat) override { mRepeat = repeat; }
    void endBlock() override { mRepeat = 0; }
    // Once per repeat of its block; outside a block nothing.
    void addStep(std::uint16_t us) override;
    void addDelay(std::int32_t us) override;

private:
    std::int32_t mCounted = 0;
    std::uint16_t mTotal = 0;
    std::int32_t mLimit = 0;
    std::uint16_t mTimeLeft = 0;
    std::int32_t mRepeat = 0;
};

} // namespace IOPI

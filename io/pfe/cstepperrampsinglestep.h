#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace PFE {

// Records a walked ramp as single steps, each with its coil-current table,
// direction, step divisor and duration, and plays it back step by step. A
// move towards a sensor plays the ramp and, when the sensor answers, goes on
// with the deceleration from the speed it has reached.
class CStepperRampSingleStep : public IOPI::IStepperRampStrategy::IStepperRampCB {
public:
    static constexpr std::int32_t kMaxSteps = 16000;
    static constexpr std::uint16_t kTableSlots = 20;

    using TTable = std::vector<std::int32_t>;

    struct CStep {
        const TTable* table;
        std::uint8_t direction;
        std::uint16_t stepDivisor;
        // -1: advance by the step size.
        std::int16_t itemIndex;
        std::uint16_t durationUs;
    };

    // Starts afresh and walks the strategy over |steps| (backwards when
    // negative) within timeUs; true when every step was recorded.
    bool prepare(const IOPI::CStepperRampStrategyRef& strategy, std::int32_t steps, std::int32_t timeUs);

    // The next step: the phase moves on (or jumps to the step's item), the
    // current is the table's entry there. False once every step was played;
    // the current is then the entry of the current table at the phase.
    bool nextStep(std::int32_t& phase, std::int32_t& current, std::uint16_t& durationUs);
    // Goes on with the deceleration from the speed of the step just played.
    void jumpToDeceleration();

    const std::vector<CStep>& getSteps() const { return mSteps; }
    std::int32_t getPosition() const { return mPosition; }

    void endBlock() override;
    void addDelay(std::int32_t us) override;
    void invertDirection() override { mDirection ^= 1; }
    void beginBlock(std::int32_t repeat) override;
    void setCurrentTable(const TTable& table, std::uint16_t index, const IOPI::IStepperRampStrategy* source) override;
    void addStep(std::uint16_t us) override;
    void useCurrentTable(std::uint16_t index) override { mTableIndex = index; }
    void useCurrentTableItem(const std::uint32_t& item) override;
    void setStepDivisor(std::uint16_t divisor) override { mStepDivisor = divisor; }

private:
    void reset();
    const TTable* currentTable() const;
    // Entries a step moves through a table: its size / 4 / divisor.
    static std::int32_t advanceOf(const TTable& table, std::uint16_t divisor);

    std::uint16_t mTableIndex = 0;
    std::int32_t mPendingItem = -1;
    std::int32_t mBlockStart = -1;
    std::int32_t mBlockRepeat = 0;
    std::uint16_t mStepDivisor = 0;
    std::uint8_t mDirection = 1;
    std::int32_t mPosition = -1;
    std::array<const TTable*, kTableSlots> mSlots {};
    // The tables as they were handed over; a slot set again keeps the
    // steps recorded before on the table they had.
    std::deque<TTable> mTables;
    std::vector<CStep> mSteps;
    IOPI::CStepperRampStrategyRef mStrategy;
};

} // namespace PFE

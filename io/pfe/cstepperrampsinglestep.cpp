/*
 * Records the calls a ramp strategy makes into single steps and plays them back one by one.
 * prepare() clears the last record and hands this object to the strategy as its callback;
 * addStep() then copies the table, direction, divisor and item in force at that moment. nextStep()
 * walks the record through mPosition, the index of the step played last. Steps hold pointers into
 * mTables, so they last only until the next prepare().
 */
#include "io/pfe/cstepperrampsinglestep.h"

#include "frame/ossi/ossiassert.h"

#include <algorithm>
#include <cstdlib>

namespace PFE {

void CStepperRampSingleStep::reset()
{
    // The table index and the divisor stay from the last walk: a strategy
    // that sets neither goes on with them.
    mPendingItem = -1;
    mBlockStart = -1;
    mBlockRepeat = 0;
    mDirection = 1;
    mPosition = -1;
    // Slots and steps both point into mTables, so all three are emptied together and no pointer
    // outlives its table.
    mSlots.fill(nullptr);
    mTables.clear();
    mSteps.clear();
    mStrategy.reset();
}

bool CStepperRampSingleStep::prepare(
    const IOPI::CStepperRampStrategyRef& strategy, std::int32_t steps, std::int32_t timeUs)
{
    reset();
    ZEL_ASSERT(strategy);
    if (!strategy)
        return false;
    mStrategy = strategy;
    if (steps < 0) {
        mDirection = 0;
        // INT32_MIN has no positive counterpart in 32 bits, so it is cut to the nearest value.
        steps = steps == INT32_MIN ? INT32_MAX : -steps;
    }
    mStrategy->apply(steps, timeUs, this);
    // What apply() leaves in steps is the part the strategy did not cover.
    return steps == 0;
}

void CStepperRampSingleStep::addStep(std::uint16_t us)
{
    const bool room = mSteps.size() < static_cast<std::size_t>(kMaxSteps);
    ZEL_ASSERT(room);
    if (!room)
        return;
    // The item counts for this step alone; the next one advances by the step size again.
    mSteps.push_back({ currentTable(), mDirection, mStepDivisor, static_cast<std::int16_t>(mPendingItem), us });
    mPendingItem = -1;
}

void CStepperRampSingleStep::addDelay(std::int32_t us)
{
    // A pause lengthens the step before it.
    ZEL_ASSERT(!mSteps.empty());
    if (mSteps.empty())
        return;
    std::uint16_t& duration = mSteps.back().durationUs;
    // Added in 64 bits and cut to the field's range: 65000 + 1000 gives 65535, and a negative sum
    // gives 0.
    duration = static_cast<std::uint16_t>(std::clamp<std::int64_t>(std::int64_t { duration } + us, 0, 0xFFFF));
}

void CStepperRampSingleStep::beginBlock(std::int32_t repeat)
{
    mBlockStart = static_cast<std::int32_t>(mSteps.size());
    mBlockRepeat = repeat;
}

void CStepperRampSingleStep::endBlock()
{
    if (mBlockStart >= 0) {
        const auto end = static_cast<std::ptrdiff_t>(mSteps.size());
        // The first pass is already recorded, so repeat 3 adds two copies, and 0 or 1 adds none.
        for (std::int32_t r = 1; r < mBlockRepeat; ++r) {
            const bool room
                = mSteps.size() + static_cast<std::size_t>(end - mBlockStart) <= static_cast<std::size_t>(kMaxSteps);
            ZEL_ASSERT(room);
            if (!room)
                break;
            // Indexes: the vector may move while it grows.
            for (std::ptrdiff_t i = mBlockStart; i < end; ++i)
                mSteps.push_back(mSteps[static_cast<std::size_t>(i)]);
        }
    }
    mBlockStart = -1;
    mBlockRepeat = 0;
}

void CStepperRampSingleStep::setCurrentTable(
    const TTable& table, std::uint16_t index, const IOPI::IStepperRampStrategy*)
{
    ZEL_ASSERT(index < kTableSlots);
    if (index >= kTableSlots)
        return;
    mTables.push_back(table);
    // A deque keeps its elements in place when it grows at the end, so earlier slots and steps
    // stay valid.
    mSlots[index] = &mTables.back();
}

void CStepperRampSingleStep::useCurrentTableItem(const std::uint32_t& item)
{
    // A record keeps the item in 16 bits.
    const bool fits = item <= 0x7FFF;
    ZEL_ASSERT(fits);
    mPendingItem = fits ? static_cast<std::int32_t>(item) : -1;
}

const CStepperRampSingleStep::TTable* CStepperRampSingleStep::currentTable() const
{
    return mTableIndex < kTableSlots ? mSlots[mTableIndex] : nullptr;
}

std::int32_t CStepperRampSingleStep::advanceOf(const TTable& table, std::uint16_t divisor)
{
    const auto size = static_cast<std::int32_t>(table.size());
    const bool sizeKnown = size == 8 || size == 16 || size == 32;
    const bool divisorKnown = divisor == 1 || divisor == 2 || divisor == 4 || divisor == 8;
    const bool usable = sizeKnown && divisorKnown && size / 4 >= divisor;
    ZEL_ASSERT(usable);
    // Size 16 with divisor 2 moves 2 entries. Size 8 with divisor 4 would move less than one, so
    // it counts as unusable and the phase stands still.
    return usable ? size / 4 / divisor : 0;
}

bool CStepperRampSingleStep::nextStep(std::int32_t& phase, std::int32_t& current, std::uint16_t& durationUs)
{
    const auto count = static_cast<std::int32_t>(mSteps.size());
    if (mPosition + 1 >= count) {
        // The table the walk ended on, which holds the stepper still.
        const TTable* table = currentTable();
        if (table != nullptr && !table->empty()) {
            const auto size = static_cast<std::int32_t>(table->size());
            // The double modulo keeps the index in range for a negative phase: -1 in a table of 8
            // reads entry 7.
            current = (*table)[static_cast<std::size_t>((phase % size + size) % size)];
        }
        return false;
    }
    const CStep& step = mSteps[static_cast<std::size_t>(++mPosition)];
    durationUs = step.durationUs;
    ZEL_ASSERT(step.table != nullptr && !step.table->empty());
    if (step.table == nullptr || step.table->empty()) {
        // Without a table the step still takes its time: an item sets the phase, while current
        // keeps the caller's value.
        if (step.itemIndex >= 0)
            phase = step.itemIndex;
        return true;
    }
    const auto size = static_cast<std::int32_t>(step.table->size());
    if (step.itemIndex >= 0) {
        ZEL_ASSERT(step.itemIndex < size);
        phase = step.itemIndex % size;
    } else {
        const std::int32_t advance = advanceOf(*step.table, step.stepDivisor);
        phase = ((phase + (step.direction != 0 ? advance : -advance)) % size + size) % size;
    }
    current = (*step.table)[static_cast<std::size_t>(phase)];
    return true;
}

void CStepperRampSingleStep::jumpToDeceleration()
{
    if (mPosition < 0)
        return;
    const std::uint16_t speed = mSteps[static_cast<std::size_t>(mPosition)].durationUs;
    // Searched from the end, so the hit is the last step at least as fast as the present one. The
    // present step itself matches at the latest, so the position never moves back.
    for (auto i = static_cast<std::int32_t>(mSteps.size()) - 1; i >= mPosition; --i) {
        if (mSteps[static_cast<std::size_t>(i)].durationUs <= speed) {
            mPosition = i;
            return;
        }
    }
}

} // namespace PFE

#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <array>
#include <cstdint>
#include <vector>

namespace PFE {

// Encodes a walked ramp into the 16-bit command words of a stepper FPGA:
// per block three header words (direction, current table, step divisor,
// entry count, repeat count, table item), one word per step or pause in
// FPGA ticks, and the end word 2. Coil-current tables go into a current
// memory of 128 words, two slots of 32 words each held twice.
class CMultiStepAdapterFPGA : public IOPI::IStepperRampStrategy::IStepperRampCB {
public:
    static constexpr double kTicksPerUs = 4.1250721887633;
    static constexpr std::int32_t kMaxEntries = 127;
    static constexpr std::size_t kTableWords = 32;
    static constexpr std::size_t kMemoryWords = 128;

    void endBlock() override;
    void addDelay(std::int32_t us) override;
    void invertDirection() override { mInverted = !mInverted; }
    void beginBlock(std::int32_t repeat) override;
    // The table goes into the current memory.
    void setCurrentTable(
        const std::vector<std::int32_t>& table, std::uint16_t index, const IOPI::IStepperRampStrategy* source) override;
    void addStep(std::uint16_t us) override;
    void useCurrentTable(std::uint16_t index) override;
    void useCurrentTableItem(const std::uint32_t& item) override;
    void setStepDivisor(std::uint16_t divisor) override;

    // Forward unless inverted, or backwards unless inverted.
    bool isEffectivelyForward() const { return mForward != mInverted; }
    // Slot 0 or 1; a source already loaded in the slot is not loaded again.
    void loadTable(const std::vector<std::int32_t>& table, std::uint16_t index, const void* source);

    void setDirection(bool forward) { mForward = forward; }
    const std::vector<std::uint16_t>& getWords() const { return mWords; }
    const std::array<std::int32_t, kMemoryWords>& getCurrentMemory() const { return mMemory; }

private:
    void addEntry(std::int64_t us);

    bool mForward = true;
    bool mInverted = false;
    std::vector<std::uint16_t> mWords;
    // The header of the open block; none outside a block.
    std::int32_t mHeader = -1;
    std::int32_t mEntries = 0;
    std::int32_t mRepeat = 0;
    bool mDelay = false;
    std::int32_t mTableIndex = -1;
    std::uint16_t mDivisorCode = 0;
    bool mItemPending = false;
    std::uint32_t mItem = 0;
    std::array<std::int32_t, kMemoryWords> mMemory {};
    std::array<const void*, 2> mLoaded {};
};

} // namespace PFE

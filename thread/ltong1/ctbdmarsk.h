/*
 * Declares a detector that carries its averages from stitch to stitch, and the fixed-size ring
 * whose running sum spares adding up the samples for each average.
 */
#pragma once

#include "thread/ltong1/ithreadbreakdetector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace LTONG1 {

// Bobbin movement against a running average: a break once the bobbin stood
// still for MaxBobbinStoppedStitches stitches.
class CTBDMarsk : public IThreadBreakDetector {
public:
    static constexpr const char* kClassName = "MarsksThreadBreakDetector";

    // A ring of samples with its sum.
    template <std::size_t N> struct CWindow {
        void put(std::int32_t v)
        {
            // A full ring drops its oldest sample from the sum before overwriting it, so sum
            // always matches the stored samples.
            if (full)
                sum -= samples[index];
            samples[index] = v;
            sum += v;
            index = (index + 1) % N;
            if (index == 0)
                full = true;
        }
        std::int32_t count() const { return full ? static_cast<std::int32_t>(N) : static_cast<std::int32_t>(index); }
        // Adding N first keeps the unsigned index from wrapping below zero: index 0 gives the last
        // place, N - 1.
        std::int32_t newest() const { return samples[(index + N - 1) % N]; }
        std::int32_t mean() const { return count() > 0 ? sum / count() : 0; }
        std::array<std::int32_t, N> samples {};
        std::size_t index = 0;
        bool full = false;
        std::int32_t sum = 0;
    };

    CTBDMarsk();
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // Only the stop count is cleared; windows, average and credit carry over a reset.
    void reset() override { mStop = 0; }
    bool detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore) override;

    std::int32_t mAveragersOffset = 0;
    std::uint32_t mMaxBobbinStoppedStitches = 0;

private:
    std::int32_t mStop = 0;
    std::int32_t mAvg = 0;
    std::int32_t mAcc = 0;
    CWindow<4> mShort;
    CWindow<30> mLong;
};

} // namespace LTONG1

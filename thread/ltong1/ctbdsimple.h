/*
 * Declares a detector with two settings and the ring of absolute increments that detect() sums.
 */
#pragma once

#include "thread/ltong1/ithreadbreakdetector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace LTONG1 {

// Too few increments over the last ObservingStitches stitches with enough
// movement.
class CTBDSimple : public IThreadBreakDetector {
public:
    static constexpr const char* kClassName = "SimpleThreadBreakDetector";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    void reset() override;
    bool detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore) override;

    std::int32_t mObservingStitches = 10;
    std::int32_t mIncrementThreshold = 10;

private:
    // Empty until the first detect(), which gives it its size.
    std::vector<std::int32_t> mRing;
    std::size_t mIndex = 0;
    // Places filled since the last reset, never more than the ring's size.
    std::size_t mCount = 0;
    std::int32_t mSum = 0;
};

} // namespace LTONG1

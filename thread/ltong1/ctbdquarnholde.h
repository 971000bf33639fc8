#pragma once

#include "thread/ltong1/ithreadbreakdetector.h"

#include <cstdint>

namespace LTONG1 {

// A stitch budget Factor x length^Exponent set by the last stitch in which
// the bobbin moved; a break once it is used up.
class CTBDQuarnholde : public IThreadBreakDetector {
public:
    static constexpr const char* kClassName = "QuarnholdesThreadBreakDetector";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    void reset() override;
    bool detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore) override;

    float mFactor = 0.0F;
    float mExponent = 0.0F;

private:
    float mDX = 0.0F;
    float mDY = 0.0F;
    std::int32_t mIncrements = 0;
    std::uint32_t mCnt = 0;
};

} // namespace LTONG1

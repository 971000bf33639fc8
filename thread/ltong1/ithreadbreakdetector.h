#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace LTONG1 {

// One thread-break algorithm, asked once per stitch by the detection.
class IThreadBreakDetector : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "IThreadBreakDetector";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    // Clears the history.
    virtual void reset() = 0;
    // After a reported break.
    virtual void onThreadBreak() {}
    // True when the detector sees a break in this stitch.
    virtual bool detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore) = 0;
};

} // namespace LTONG1

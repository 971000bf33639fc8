#pragma once

#include <cstdint>

namespace TTANG1 {

// What the pre-check needs of the dynamic thread tension.
class IDynamicPattern {
public:
    // The arrangement number of the four positions (µm); time: the µs the
    // stepper needs for the offset change, offset: in the previous offset,
    // out the new one.
    virtual std::int32_t evaluateSequence(
        std::int32_t& time, double& offset, std::int32_t last, std::int32_t actual, std::int32_t next, std::int32_t old)
        = 0;
    virtual void setMinWindowTime(std::int32_t time) = 0;

protected:
    ~IDynamicPattern() = default;
};

} // namespace TTANG1

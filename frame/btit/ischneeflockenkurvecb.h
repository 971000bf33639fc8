#pragma once

#include <cstdint>

namespace BTIT {

// Takes the segments of a drawn Koch curve, one at a time, in drawing order.
class ISchneeflockenkurveCB {
public:
    virtual ~ISchneeflockenkurveCB() = default;
    virtual void addLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) = 0;
};

} // namespace BTIT

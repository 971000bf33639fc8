#pragma once

#include <cstdint>

namespace UIF {

// What pointer callbacks are given: the movement since the previous
// pointing state (pointer moves only; 0 for press and release), the
// pointer's screen position and whether it is pressed.
struct CUIFPositionRecord {
    std::int32_t movementX = 0;
    std::int32_t movementY = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool pressed = false;
};

} // namespace UIF

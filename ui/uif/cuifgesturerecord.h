#pragma once

#include <cstdint>

namespace UIF {

// What gesture callbacks are given: the movement, the gesture code (kit
// message type - 41: 1 to 10 for the types 42 to 51), the position and the
// gesture's value (the message's data word as a float).
struct CUIFGestureRecord {
    std::int32_t movementX = 0;
    std::int32_t movementY = 0;
    std::int32_t code = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float value = 0.0F;
};

} // namespace UIF

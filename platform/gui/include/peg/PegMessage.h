#pragma once

#include <bit>
#include <cstdint>

#include "peg/PegTypes.h"

class PegThing;

// One message of the GUI kit: input, requests between things, timers and the
// kit's own bookkeeping. A message with a target goes to that thing; pointer
// and key messages without one are routed by the presentation manager.
struct PegMessage {
    // Message types.
    static constexpr std::uint16_t destroy = 3; // source: the thing to delete
    static constexpr std::uint16_t resize = 4; // rect: the new outer rectangle
    static constexpr std::uint16_t close = 6;
    static constexpr std::uint16_t hide = 7;
    static constexpr std::uint16_t show = 8;
    static constexpr std::uint16_t pointerMove = 9; // data 1 while pressed
    static constexpr std::uint16_t pointerDown = 10;
    static constexpr std::uint16_t pointerUp = 11;
    static constexpr std::uint16_t draw = 14;
    static constexpr std::uint16_t gainFocus = 15;
    static constexpr std::uint16_t loseFocus = 16;
    static constexpr std::uint16_t pressCancelled = 20;
    static constexpr std::uint16_t exit = 21;
    static constexpr std::uint16_t timer = 31; // data: the timer id
    static constexpr std::uint16_t keyDown = 32; // data: the key code
    static constexpr std::uint16_t keyUp = 33;
    static constexpr std::uint16_t cut = 34;
    static constexpr std::uint16_t copy = 35;
    static constexpr std::uint16_t paste = 36;
    static constexpr std::uint16_t firstGesture = 42; // zoom 42-44, rotate 45-47, pan 48-50, two-finger tap 51
    static constexpr std::uint16_t lastGesture = 51;
    static constexpr std::uint16_t showRange = 52; // extra[0]: y, extra[1]: height
    static constexpr std::uint16_t destroySelf = 0x4000;
    static constexpr std::uint16_t firstSignal = 128; // id * 16 + signal + 128, to the parent

    static constexpr bool isPointer(std::uint16_t t)
    {
        return t == pointerMove || t == pointerDown || t == pointerUp || (t >= firstGesture && t <= lastGesture);
    }
    static constexpr bool isKey(std::uint16_t t) { return t >= keyDown && t <= paste; }
    static constexpr std::uint16_t signalType(std::uint16_t id, int signal)
    {
        return static_cast<std::uint16_t>(id * 16 + signal + firstSignal);
    }

    std::uint16_t type = 0;
    // The data word: 16 bits for everything the kit makes (press state, timer
    // id, key code); gestures carry a 32-bit float in it.
    std::int32_t data = 0;
    PegPoint point;
    PegThing* target = nullptr;
    PegThing* source = nullptr;
    // For pointer messages right and bottom carry the movement since the
    // previous pointing state.
    PegRect rect { 0, 0, 0, 0 };
    std::uint8_t keyFlags = 0;
    std::int32_t extra[2] = { 0, 0 };

    PegMessage() = default;
    explicit PegMessage(std::uint16_t t, PegThing* to = nullptr, std::int32_t d = 0)
        : type(t)
        , data(d)
        , target(to)
    {
    }

    float floatData() const { return std::bit_cast<float>(data); }
    void setFloatData(float value) { data = std::bit_cast<std::int32_t>(value); }
    int movementX() const { return rect.right; }
    int movementY() const { return rect.bottom; }
};

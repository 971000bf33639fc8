#pragma once

#include <cstdint>

// The window system's side of the screen window, in the vocabulary of the
// window procedure that turns it into kit messages: what a backend delivers
// on the window thread, one message at a time.
namespace platform::window {

struct WindowMessage {
    enum class Type : std::uint8_t {
        Destroy,
        Move, // x, y: the window's new position on the desktop
        Paint, // the window shows nothing valid: paint it again
        Close, // the user closed the window or the session quits
        SetCursor, // the pointer is over the client area at the last mouse position
        KeyDown, // code: virtual key; repeat: how many times
        KeyUp,
        Char, // code: the character (0x80 for the euro sign)
        Timer, // code: the timer id
        Gesture, // code: gesture id, flags, x, y, argument as the gesture decoder reads them
        MouseMove, // x, y: client coordinates
        LButtonDown,
        LButtonUp,
        MouseWheel, // x, y; delta: 120 a notch, positive turned away from the user
        Quit,
    };

    // Gesture ids and flags.
    static constexpr std::uint32_t gestureBegin = 1;
    static constexpr std::uint32_t gestureEnd = 2;
    static constexpr std::uint32_t gestureZoom = 3;
    static constexpr std::uint32_t gesturePan = 4;
    static constexpr std::uint32_t gestureRotate = 5;
    static constexpr std::uint32_t gestureTwoFingerTap = 6;
    static constexpr std::uint32_t gesturePressAndTap = 7;
    static constexpr std::uint32_t flagBegin = 0x1;
    static constexpr std::uint32_t flagInertia = 0x2;
    static constexpr std::uint32_t flagEnd = 0x4;

    // Input state flags (keyStateFlags).
    static constexpr std::uint8_t alt = 0x02;
    static constexpr std::uint8_t control = 0x08;
    static constexpr std::uint8_t shift = 0x10;
    static constexpr std::uint8_t numLock = 0x20;
    static constexpr std::uint8_t scrollLock = 0x40;
    static constexpr std::uint8_t capsLock = 0x80;

    Type type = Type::Paint;
    int x = 0;
    int y = 0;
    std::uint32_t code = 0;
    int repeat = 1;
    int delta = 0;
    std::uint32_t flags = 0;
    std::uint64_t argument = 0;
    std::uint8_t keyFlags = 0; // the input state flags when the message was made

    friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// Where a backend delivers its messages: called on the window thread from
// inside pump, never from another thread.
class IWindowHost {
public:
    virtual ~IWindowHost() = default;
    virtual void onWindowMessage(const WindowMessage& msg) = 0;
};

// Virtual keys of the key table.
namespace vk {
    inline constexpr std::uint32_t backspace = 0x08;
    inline constexpr std::uint32_t tab = 0x09;
    inline constexpr std::uint32_t enter = 0x0D;
    inline constexpr std::uint32_t shift = 0x10;
    inline constexpr std::uint32_t control = 0x11;
    inline constexpr std::uint32_t alt = 0x12;
    inline constexpr std::uint32_t capsLock = 0x14;
    inline constexpr std::uint32_t escape = 0x1B;
    inline constexpr std::uint32_t space = 0x20;
    inline constexpr std::uint32_t pageUp = 0x21;
    inline constexpr std::uint32_t pageDown = 0x22;
    inline constexpr std::uint32_t end = 0x23;
    inline constexpr std::uint32_t home = 0x24;
    inline constexpr std::uint32_t left = 0x25;
    inline constexpr std::uint32_t up = 0x26;
    inline constexpr std::uint32_t right = 0x27;
    inline constexpr std::uint32_t down = 0x28;
    inline constexpr std::uint32_t insert = 0x2D;
    inline constexpr std::uint32_t del = 0x2E;
    inline constexpr std::uint32_t f1 = 0x70; // to F12 0x7B
    inline constexpr std::uint32_t numLock = 0x90;
    inline constexpr std::uint32_t scrollLock = 0x91;
} // namespace vk

} // namespace platform::window

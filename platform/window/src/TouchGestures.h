#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/WindowMessage.h"

namespace platform::window::detail {

// Two-finger gestures from raw finger contacts, in the encoding a window
// system's gesture message carries: zoom (argument: the distance between the
// fingers), pan (argument: that distance), rotate (argument: the angle a as
// (a + 2 pi) / (4 pi) * 65535, the line's angle on begin, the turn since
// then afterwards) with begin, update and end flags, and the two-finger tap
// (both fingers down and up quickly without moving). The location is the
// point between the fingers. One finger alone makes no gesture: the window
// system makes it the mouse.
class TouchGestures {
public:
    using Sink = std::function<void(const WindowMessage&)>;

    // How far the fingers move before a gesture is taken, and how long a tap
    // may last.
    static constexpr double startDistance = 8.0; // pixels
    static constexpr std::int64_t tapMs = 250;

    void down(std::int64_t finger, double x, double y, std::int64_t ms, const Sink& out);
    void move(std::int64_t finger, double x, double y, std::int64_t ms, const Sink& out);
    void up(std::int64_t finger, double x, double y, std::int64_t ms, const Sink& out);

    static std::uint64_t angleArgument(double radians);

private:
    struct Finger {
        std::int64_t id;
        double x;
        double y;
    };
    enum class State { idle, pending, zoom, pan, rotate, done };
    struct Pair {
        double distance;
        double angle;
        double cx;
        double cy;
    };
    Pair pair() const;
    void send(std::uint32_t id, std::uint32_t flags, const Pair& p, std::uint64_t argument, const Sink& out);
    std::uint64_t argumentFor(const Pair& p) const;

    std::vector<Finger> mFingers;
    State mState = State::idle;
    Pair mStart {};
    Pair mLast {};
    double mTurned = 0.0; // since the rotation began, unwrapped
    std::int64_t mSince = 0;
    bool mMoved = false;
};

} // namespace platform::window::detail

/*
 * Turns raw finger positions into messages for gestures made with two fingers. The second finger
 * down stores a starting pair and makes the state pending; moves compare the current pair with
 * that start until one change is large enough, which fixes the gesture as zoom, rotate or pan.
 * Lifting one of the two sends the end message, or perhaps a tap if still pending, and leaves the
 * state done until the last finger is up. The sink is called directly from within move and up.
 */
#include "TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::window::detail {

namespace {

    constexpr double pi = std::numbers::pi;

    // Brings an angle difference into (-pi, pi], so a line crossing the seam of atan2 counts as a
    // small turn: from 3.1 to -3.1 is -6.2, which becomes about 0.083.
    double wrap(double a)
    {
        while (a > pi)
            a -= 2 * pi;
        while (a <= -pi)
            a += 2 * pi;
        return a;
    }

} // namespace

std::uint64_t TouchGestures::angleArgument(double radians)
{
    // The clamp keeps the scaled value within 16 bits: -2 pi gives 0, no turn gives 32767 and 2 pi
    // gives 65535.
    const double a = std::clamp(radians, -2 * pi, 2 * pi);
    return static_cast<std::uint16_t>((a + 2 * pi) / (4 * pi) * 65535.0);
}

TouchGestures::Pair TouchGestures::pair() const
{
    const Finger& a = mFingers[0];
    const Finger& b = mFingers[1];
    return Pair { std::hypot(b.x - a.x, b.y - a.y), std::atan2(b.y - a.y, b.x - a.x), (a.x + b.x) / 2,
        (a.y + b.y) / 2 };
}

std::uint64_t TouchGestures::argumentFor(const Pair& p) const
{
    if (mState == State::rotate)
        return angleArgument(mTurned);
    return static_cast<std::uint32_t>(std::lround(p.distance));
}

void TouchGestures::send(std::uint32_t id, std::uint32_t flags, const Pair& p, std::uint64_t argument, const Sink& out)
{
    WindowMessage m;
    m.type = WindowMessage::Type::Gesture;
    m.code = id;
    m.flags = flags;
    m.x = static_cast<int>(std::lround(p.cx));
    m.y = static_cast<int>(std::lround(p.cy));
    m.argument = argument;
    out(m);
}

void TouchGestures::down(std::int64_t finger, double x, double y, std::int64_t ms, const Sink&)
{
    if (std::any_of(mFingers.begin(), mFingers.end(), [&](const Finger& f) { return f.id == finger; }))
        return;
    mFingers.push_back(Finger { finger, x, y });
    // Only idle starts a gesture, so after one has ended a finger put down again beside the
    // remaining one starts nothing.
    if (mFingers.size() == 2 && mState == State::idle) {
        mState = State::pending;
        mStart = mLast = pair();
        mTurned = 0.0;
        mSince = ms;
        mMoved = false;
    } else if (mFingers.size() > 2 && mState == State::pending) {
        mState = State::done; // three fingers: not a two-finger gesture
    }
}

void TouchGestures::move(std::int64_t finger, double x, double y, std::int64_t, const Sink& out)
{
    auto it = std::find_if(mFingers.begin(), mFingers.end(), [&](const Finger& f) { return f.id == finger; });
    if (it == mFingers.end())
        return;
    it->x = x;
    it->y = y;
    if (mFingers.size() != 2 || (it - mFingers.begin()) > 1)
        return;
    const Pair p = pair();
    if (mState == State::pending) {
        // Each change in pixels at the fingers: the spread, the arc a finger
        // turned through and the shift of the middle; the largest decides once
        // one of them is far enough.
        const double spread = std::abs(p.distance - mStart.distance);
        // Each finger is half the distance from the middle, so a turn of 0.1 with the fingers 200
        // pixels apart is an arc of 10 pixels, comparable with the other two.
        const double arc = std::abs(wrap(p.angle - mStart.angle)) * p.distance / 2;
        const double shift = std::hypot(p.cx - mStart.cx, p.cy - mStart.cy);
        const double most = std::max({ spread, arc, shift });
        if (most < startDistance) {
            // Sticks once set: fingers that strayed more than 2 pixels and came back no longer
            // make a tap.
            mMoved = mMoved || most > 2;
            return;
        }
        // The exact comparisons work because most is a copy of one of the three; a tie goes to
        // zoom first, then to rotate.
        mState = most == spread ? State::zoom : most == arc ? State::rotate : State::pan;
        const std::uint32_t id = mState == State::zoom ? WindowMessage::gestureZoom
            : mState == State::rotate                  ? WindowMessage::gestureRotate
                                                       : WindowMessage::gesturePan;
        const std::uint64_t first = mState == State::rotate ? angleArgument(wrap(mStart.angle))
                                                            : static_cast<std::uint32_t>(std::lround(mStart.distance));
        // Begin reports the pair as it was at the start; control then falls through to send the
        // current pair as the first update.
        send(id, WindowMessage::flagBegin, mStart, first, out);
        mLast = mStart;
    }
    if (mState != State::zoom && mState != State::pan && mState != State::rotate)
        return;
    // Adding up small wrapped steps lets the turn pass pi: four steps of 1 give 4, where a single
    // wrapped difference from the start would give about -2.28.
    mTurned += wrap(p.angle - mLast.angle);
    mLast = p;
    const std::uint32_t id = mState == State::zoom ? WindowMessage::gestureZoom
        : mState == State::rotate                  ? WindowMessage::gestureRotate
                                                   : WindowMessage::gesturePan;
    send(id, 0, p, argumentFor(p), out);
}

void TouchGestures::up(std::int64_t finger, double x, double y, std::int64_t ms, const Sink& out)
{
    auto it = std::find_if(mFingers.begin(), mFingers.end(), [&](const Finger& f) { return f.id == finger; });
    if (it == mFingers.end())
        return;
    it->x = x;
    it->y = y;
    if (mFingers.size() == 2) {
        const Pair p = pair();
        switch (mState) {
        case State::zoom:
            send(WindowMessage::gestureZoom, WindowMessage::flagEnd, p, argumentFor(p), out);
            break;
        case State::pan:
            send(WindowMessage::gesturePan, WindowMessage::flagEnd, p, argumentFor(p), out);
            break;
        case State::rotate:
            // Adds the last step, since the lifting position may differ from that of the last
            // move.
            mTurned += wrap(p.angle - mLast.angle);
            send(WindowMessage::gestureRotate, WindowMessage::flagEnd, p, argumentFor(p), out);
            break;
        case State::pending:
            if (!mMoved && ms - mSince <= tapMs)
                send(
                    WindowMessage::gestureTwoFingerTap, 0, p, static_cast<std::uint32_t>(std::lround(p.distance)), out);
            break;
        default:
            break;
        }
        mState = State::done;
    }
    mFingers.erase(it);
    if (mFingers.empty())
        mState = State::idle;
}

} // namespace platform::window::detail

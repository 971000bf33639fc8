#include "TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::window::detail {

namespace {

constexpr double pi = std::numbers::pi;

double wrap(double a) {
  while (a > pi) a -= 2 * pi;
  while (a <= -pi) a += 2 * pi;
  return a;
}

}  // namespace

std::uint64_t TouchGestures::angleArgument(double radians) {
  const double a = std::clamp(radians, -2 * pi, 2 * pi);
  return static_cast<std::uint16_t>((a + 2 * pi) / (4 * pi) * 65535.0);
}

TouchGestures::Pair TouchGestures::pair() const {
  const Finger& a = fingers_[0];
  const Finger& b = fingers_[1];
  return Pair{std::hypot(b.x - a.x, b.y - a.y), std::atan2(b.y - a.y, b.x - a.x), (a.x + b.x) / 2, (a.y + b.y) / 2};
}

std::uint64_t TouchGestures::argumentFor(const Pair& p) const {
  if (state_ == State::rotate) return angleArgument(turned_);
  return static_cast<std::uint32_t>(std::lround(p.distance));
}

void TouchGestures::send(std::uint32_t id, std::uint32_t flags, const Pair& p, std::uint64_t argument,
                         const Sink& out) {
  WindowMessage m;
  m.type = WindowMessage::Type::Gesture;
  m.code = id;
  m.flags = flags;
  m.x = static_cast<int>(std::lround(p.cx));
  m.y = static_cast<int>(std::lround(p.cy));
  m.argument = argument;
  out(m);
}

void TouchGestures::down(std::int64_t finger, double x, double y, std::int64_t ms, const Sink&) {
  if (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; })) return;
  fingers_.push_back(Finger{finger, x, y});
  if (fingers_.size() == 2 && state_ == State::idle) {
    state_ = State::pending;
    start_ = last_ = pair();
    turned_ = 0.0;
    since_ = ms;
    moved_ = false;
  } else if (fingers_.size() > 2 && state_ == State::pending) {
    state_ = State::done;   // three fingers: not a two-finger gesture
  }
}

void TouchGestures::move(std::int64_t finger, double x, double y, std::int64_t, const Sink& out) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
  if (it == fingers_.end()) return;
  it->x = x;
  it->y = y;
  if (fingers_.size() != 2 || (it - fingers_.begin()) > 1) return;
  const Pair p = pair();
  if (state_ == State::pending) {
    // Each change in pixels at the fingers: the spread, the arc a finger
    // turned through and the shift of the middle; the largest decides once
    // one of them is far enough.
    const double spread = std::abs(p.distance - start_.distance);
    const double arc = std::abs(wrap(p.angle - start_.angle)) * p.distance / 2;
    const double shift = std::hypot(p.cx - start_.cx, p.cy - start_.cy);
    const double most = std::max({spread, arc, shift});
    if (most < startDistance) {
      moved_ = moved_ || most > 2;
      return;
    }
    state_ = most == spread ? State::zoom : most == arc ? State::rotate : State::pan;
    const std::uint32_t id = state_ == State::zoom ? WindowMessage::gestureZoom
                             : state_ == State::rotate ? WindowMessage::gestureRotate
                                                       : WindowMessage::gesturePan;
    const std::uint64_t first = state_ == State::rotate ? angleArgument(wrap(start_.angle))
                                                        : static_cast<std::uint32_t>(std::lround(start_.distance));
    send(id, WindowMessage::flagBegin, start_, first, out);
    last_ = start_;
  }
  if (state_ != State::zoom && state_ != State::pan && state_ != State::rotate) return;
  turned_ += wrap(p.angle - last_.angle);
  last_ = p;
  const std::uint32_t id = state_ == State::zoom ? WindowMessage::gestureZoom
                           : state_ == State::rotate ? WindowMessage::gestureRotate
                                                     : WindowMessage::gesturePan;
  send(id, 0, p, argumentFor(p), out);
}

void TouchGestures::up(std::int64_t finger, double x, double y, std::int64_t ms, const Sink& out) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
  if (it == fingers_.end()) return;
  it->x = x;
  it->y = y;
  if (fingers_.size() == 2) {
    const Pair p = pair();
    switch (state_) {
      case State::zoom:
        send(WindowMessage::gestureZoom, WindowMessage::flagEnd, p, argumentFor(p), out);
        break;
      case State::pan:
        send(WindowMessage::gesturePan, WindowMessage::flagEnd, p, argumentFor(p), out);
        break;
      case State::rotate:
        turned_ += wrap(p.angle - last_.angle);
        send(WindowMessage::gestureRotate, WindowMessage::flagEnd, p, argumentFor(p), out);
        break;
      case State::pending:
        if (!moved_ && ms - since_ <= tapMs)
          send(WindowMessage::gestureTwoFingerTap, 0, p, static_cast<std::uint32_t>(std::lround(p.distance)), out);
        break;
      default:
        break;
    }
    state_ = State::done;
  }
  fingers_.erase(it);
  if (fingers_.empty()) state_ = State::idle;
}

}  // namespace platform::window::detail

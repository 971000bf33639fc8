#include "platform/window/HeadlessBackend.h"

#include "WindowTimers.h"
#include "oxf/OMExternalWait.h"

namespace platform::window {

HeadlessBackend::HeadlessBackend() : timers_(std::make_unique<detail::WindowTimers>([this] { wake(); })) {}

HeadlessBackend::~HeadlessBackend() { destroy(); }

bool HeadlessBackend::create(int clientWidth, int clientHeight, const std::string& title,
                             std::optional<PegPoint> position, IWindowHost* host) {
  std::lock_guard lk(mu_);
  error_ = detail::refusedWindow(created_, clientWidth, clientHeight);
  if (!error_.empty()) return false;
  created_ = true;
  host_ = host;
  size_ = PegPoint{clientWidth, clientHeight};
  position_ = detail::placeWindow(position, desktop, clientWidth, clientHeight);
  title_ = title;
  windowThread_ = platform::os::Activity::currentRecord();
  error_.clear();
  return true;
}

std::string HeadlessBackend::lastError() const {
  std::lock_guard lk(mu_);
  return error_;
}

void HeadlessBackend::present(const std::uint32_t*, int, const PegRect&) {}

void HeadlessBackend::pump() {
  std::deque<WindowMessage> messages;
  IWindowHost* host;
  {
    std::unique_lock lk(mu_);
    // The pass's idle mark is taken here, under the lock a wake takes, so a
    // wake between the mark and the wait is never lost to the test mode.
    if (!woken_ && inbox_.empty()) {
      OMExternalWait idle;
      cv_.wait(lk, [&] { return woken_ || !inbox_.empty(); });
    }
    woken_ = false;
    messages.swap(inbox_);
    host = host_;
  }
  timers_->deliver(host);
  for (const WindowMessage& m : messages) {
    {
      std::lock_guard lk(mu_);
      if (m.type == WindowMessage::Type::Move) position_ = PegPoint{m.x, m.y};
      if (m.type == WindowMessage::Type::KeyDown || m.type == WindowMessage::Type::KeyUp ||
          m.type == WindowMessage::Type::Char)
        keyFlags_ = m.keyFlags;
    }
    if (host) host->onWindowMessage(m);
  }
}

void HeadlessBackend::wake() {
  std::lock_guard lk(mu_);
  woken_ = true;
  // Busy on its behalf before the wake-up, as the framework's queue does.
  if (windowThread_) platform::os::Activity::wake(windowThread_);
  cv_.notify_one();
}

bool HeadlessBackend::startTimer(std::uint32_t id, std::uint32_t periodMs) {
  if (!isCreated()) return false;
  return timers_->start(id, periodMs);
}

void HeadlessBackend::setCursor(bool hand) {
  std::lock_guard lk(mu_);
  hand_ = hand;
}

void HeadlessBackend::captureMouse(bool on) {
  std::lock_guard lk(mu_);
  captured_ = on;
}

PegPoint HeadlessBackend::windowPosition() const {
  std::lock_guard lk(mu_);
  return position_;
}

std::uint8_t HeadlessBackend::keyStateFlags() const {
  std::lock_guard lk(mu_);
  return keyFlags_;
}

std::string HeadlessBackend::copyImageToClipboard(const std::uint32_t* pixels, int width, int height, int stride) {
  return detail::writeScreenshot(pixels, width, height, stride);
}

void HeadlessBackend::destroy() {
  timers_->stopAll();
  std::lock_guard lk(mu_);
  created_ = false;
  host_ = nullptr;
  captured_ = false;
  windowThread_ = nullptr;   // its loop waits on the framework's queue now
}

void HeadlessBackend::inject(const WindowMessage& msg) {
  std::lock_guard lk(mu_);
  inbox_.push_back(msg);
  if (windowThread_) platform::os::Activity::wake(windowThread_);
  cv_.notify_one();
}

bool HeadlessBackend::isCreated() const {
  std::lock_guard lk(mu_);
  return created_;
}

PegPoint HeadlessBackend::clientSize() const {
  std::lock_guard lk(mu_);
  return size_;
}

std::string HeadlessBackend::title() const {
  std::lock_guard lk(mu_);
  return title_;
}

bool HeadlessBackend::handCursor() const {
  std::lock_guard lk(mu_);
  return hand_;
}

bool HeadlessBackend::mouseCaptured() const {
  std::lock_guard lk(mu_);
  return captured_;
}

}  // namespace platform::window

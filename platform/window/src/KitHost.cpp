#include "platform/window/KitHost.h"

#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"

namespace platform::window {

// The thread whose loop is the kit's and whose queue wakes the backend.
class KitHost::Thread : public OMThread {
public:
  explicit Thread(KitHost& host) : OMThread("WinThread", 0, 32768, 500, false), host_(host) {}
  ~Thread() override { stop(); }

  bool queue(OMEvent* ev) override {
    if (!OMThread::queue(ev)) return false;
    // While the kit's loop waits in the backend; otherwise the framework's
    // own wait has been woken.
    if (host_.state_.load() == State::running) host_.backend_->wake();
    return true;
  }
  void execute() override {
    host_.run();
    if (!host_.ended_) OMThread::execute();   // framework events only from now on
  }

private:
  KitHost& host_;
};

namespace {

struct CallEvent : OMEvent {
  static constexpr OMEventId id = 28499;
  explicit CallEvent(std::function<void()> fn) : OMEvent(id), f(std::move(fn)) {}
  std::function<void()> f;
};

}  // namespace

// Takes the calls through the event-processing hook; never started.
class KitHost::Caller : public OMReactive {
public:
  explicit Caller(OMThread* thread) : OMReactive(thread) {}
  OMTakeResult consumeEvent(OMEvent& ev) override {
    if (ev.getId() != CallEvent::id) return OMTakeResult::NotConsumed;
    static_cast<CallEvent&>(ev).f();
    return OMTakeResult::Consumed;
  }
};

KitHost::KitHost(std::unique_ptr<IWindowBackend> backend, Options options)
    : backend_(std::move(backend)), options_(std::move(options)) {
  thread_ = std::make_unique<Thread>(*this);
  caller_ = std::make_unique<Caller>(thread_.get());
}

KitHost::~KitHost() {
  thread_->stop();
  caller_.reset();
  thread_.reset();
}

void KitHost::start() {
  State expected = State::idle;
  if (!state_.compare_exchange_strong(expected, State::starting)) return;
  thread_->start();
}

std::string KitHost::error() const {
  std::lock_guard lk(mu_);
  return error_;
}

bool KitHost::call(std::function<void()> f) { return caller_->gen(new CallEvent(std::move(f))); }

void KitHost::setFlush(std::function<void()> flush) {
  call([this, f = std::move(flush)]() mutable { flush_ = std::move(f); });
}

OMThread* KitHost::thread() const { return thread_.get(); }

void KitHost::run() {
  const int w = options_.width;
  const int h = options_.height;
  if (!backend_->create(w, h, options_.title, options_.position, this)) {
    std::lock_guard lk(mu_);
    error_ = backend_->lastError();
    state_ = State::failed;
    return;
  }
  screen_ = std::make_unique<WindowScreen>(*backend_, w, h);
  queue_ = std::make_unique<PegMessageQueue>();
  root_ = new PegPresentationManager(PegRect(0, 0, w - 1, h));
  PegThing::install(screen_.get(), queue_.get(), root_);
  queue_->setWaitFunction([this] { waitForInput(); });
  backend_->startTimer(1, options_.timerPeriodMs);
  // What showing and updating a new window asks for.
  queue_->push(PegMessage(PegMessage::draw, root_));
  state_ = State::running;
  root_->execute();
  lastMouse_.reset();
  delete root_;
  root_ = nullptr;
  queue_.reset();
  screen_.reset();
  backend_->destroy();
  state_ = State::closed;
}

void KitHost::waitForInput() {
  thread_->markBusy();
  bool consumed = false;
  for (;;) {
    std::lock_guard dl(thread_->dispatchLock());
    OMEvent* ev = thread_->tryTakeEvent();
    if (!ev) break;
    if (thread_->isEndOfThread(ev)) {
      ended_ = true;
      queue_->push(PegMessage(PegMessage::exit, root_));
      return;
    }
    thread_->dispatch(ev);
    consumed = true;
    if (!queue_->isEmpty()) return;   // the kit's turn; the rest waits for its next pop
  }
  if (consumed) {
    if (void (*hook)() = OXF::idleHook()) hook();
  }
  if (!queue_->isEmpty()) return;
  if (flush_) flush_();
  // The pass's idle mark is the backend's wait.
  backend_->pump();
}

void KitHost::onWindowMessage(const WindowMessage& msg) {
  PegMessage k;
  k.point = PegPoint{msg.x, msg.y};
  switch (msg.type) {
    case WindowMessage::Type::MouseMove:
      if (lastMouse_ == k.point) return;
      lastMouse_ = k.point;
      k.type = PegMessage::pointerMove;
      queue_->fold(k);
      break;
    case WindowMessage::Type::LButtonDown:
      backend_->captureMouse(true);
      k.type = PegMessage::pointerDown;
      queue_->push(k);
      break;
    case WindowMessage::Type::LButtonUp:
      backend_->captureMouse(false);
      k.type = PegMessage::pointerUp;
      queue_->push(k);
      break;
    case WindowMessage::Type::Paint:
      queue_->push(PegMessage(PegMessage::draw, root_));
      break;
    case WindowMessage::Type::Timer:
      queue_->timerTick();
      break;
    case WindowMessage::Type::Close:
      // Handed to the root at once, as the window procedure does; the push
      // stands for the quit that follows the window's end, so the loop's
      // wait returns.
      root_->message(PegMessage(PegMessage::exit, root_));
      queue_->push(PegMessage(PegMessage::exit, root_));
      break;
    case WindowMessage::Type::Quit:
      queue_->push(PegMessage(PegMessage::exit, root_));
      break;
    default:
      break;
  }
}

}  // namespace platform::window

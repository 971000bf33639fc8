/*
 * Runs the kit's message loop on a framework thread, on top of a window backend. The loop waits in
 * waitForInput, which first dispatches the thread's framework events and then blocks in the
 * backend's pump; pump calls onWindowMessage, which turns window messages into kit messages on the
 * queue. An event queued from another thread wakes the backend, so one wait serves both sources.
 * Kit objects are made and destroyed inside run on that thread, and other threads reach it through
 * call.
 */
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
    explicit Thread(KitHost& host)
        : OMThread("WinThread", 0, 32768, 500, false)
        , mHost(host)
    {
    }
    ~Thread() override { stop(); }

    // The event is queued before the state is read. One that arrives before the state is running
    // needs no wake, as waitForInput takes the waiting events before its first pump.
    bool queue(OMEvent* ev) override
    {
        if (!OMThread::queue(ev))
            return false;
        // While the kit's loop waits in the backend; otherwise the framework's
        // own wait has been woken.
        if (mHost.mState.load() == State::running)
            mHost.mBackend->wake();
        return true;
    }
    // When the window is closed or could not be opened, the thread stays alive for framework
    // events, so calls are still served. After the end-of-thread event, mEnded lets it finish
    // instead.
    void execute() override
    {
        mHost.run();
        if (!mHost.mEnded)
            OMThread::execute(); // framework events only from now on
    }

private:
    KitHost& mHost;
};

namespace {

    struct CallEvent : OMEvent {
        static constexpr OMEventId id = 28499;
        explicit CallEvent(std::function<void()> fn)
            : OMEvent(id)
            , f(std::move(fn))
        {
        }
        std::function<void()> f;
    };

} // namespace

// Takes the calls through the event-processing hook; never started.
class KitHost::Caller : public OMReactive {
public:
    explicit Caller(OMThread* thread)
        : OMReactive(thread)
    {
    }
    // Runs the closure on the thread that dispatches the event, which is how call moves work over
    // to the kit's thread.
    OMTakeResult consumeEvent(OMEvent& ev) override
    {
        if (ev.getId() != CallEvent::id)
            return OMTakeResult::NotConsumed;
        static_cast<CallEvent&>(ev).f();
        return OMTakeResult::Consumed;
    }
};

KitHost::KitHost(std::unique_ptr<IWindowBackend> backend, Options options)
    : mBackend(std::move(backend))
    , mOptions(std::move(options))
{
    mThread = std::make_unique<Thread>(*this);
    mCaller = std::make_unique<Caller>(mThread.get());
}

KitHost::~KitHost()
{
    // The thread is stopped first, so run is over before the members go; the caller goes before
    // the thread it was built on.
    mThread->stop();
    mCaller.reset();
    mThread.reset();
}

void KitHost::start()
{
    // Just the first start gets from idle to starting; a later one finds another state and does
    // nothing, even after a failure or a close.
    State expected = State::idle;
    if (!mState.compare_exchange_strong(expected, State::starting))
        return;
    mThread->start();
}

std::string KitHost::error() const
{
    std::lock_guard lk(mMu);
    return mError;
}

bool KitHost::call(std::function<void()> f) { return mCaller->gen(new CallEvent(std::move(f))); }

void KitHost::setFlush(std::function<void()> flush)
{
    // Goes through call, so mFlush is written on the thread that reads it and needs no lock. It
    // takes effect when the event is dispatched, not on return.
    call([this, f = std::move(flush)]() mutable { mFlush = std::move(f); });
}

OMThread* KitHost::thread() const { return mThread.get(); }

void KitHost::run()
{
    const int w = mOptions.width;
    const int h = mOptions.height;
    const auto place = [position = mOptions.position](const PegRect&) { return position; };
    if (!mBackend->create(w, h, mOptions.title, place, this)) {
        std::lock_guard lk(mMu);
        mError = mBackend->lastError();
        mState = State::failed;
        return;
    }
    mScreen = std::make_unique<WindowScreen>(*mBackend, w, h);
    mQueue = std::make_unique<PegMessageQueue>();
    // PegRect edges are inclusive, so a bottom of h gives the one extra row: for 640 by 480 the
    // rows run from 0 to 480, which is 481.
    mRoot = new PegPresentationManager(PegRect(0, 0, w - 1, h));
    PegThing::install(mScreen.get(), mQueue.get(), mRoot);
    mQueue->setWaitFunction([this] { waitForInput(); });
    mBackend->startTimer(1, mOptions.timerPeriodMs);
    // What showing and updating a new window asks for.
    mQueue->push(PegMessage(PegMessage::draw, mRoot));
    mState = State::running;
    mRoot->execute();
    mLastMouse.reset();
    // Taken down in the reverse order of making: the screen holds a reference to the backend, so
    // the backend's window is closed last.
    delete mRoot;
    mRoot = nullptr;
    mQueue.reset();
    mScreen.reset();
    mBackend->destroy();
    mState = State::closed;
}

void KitHost::waitForInput()
{
    mThread->markBusy();
    bool consumed = false;
    for (;;) {
        // Held from taking an event to the end of its dispatch, and released between two events.
        std::lock_guard dl(mThread->dispatchLock());
        OMEvent* ev = mThread->tryTakeEvent();
        if (!ev)
            break;
        if (mThread->isEndOfThread(ev)) {
            // Two ends in one: the pushed exit lets the root's loop return, and mEnded keeps
            // execute from entering the framework's loop afterwards.
            mEnded = true;
            mQueue->push(PegMessage(PegMessage::exit, mRoot));
            return;
        }
        mThread->dispatch(ev);
        consumed = true;
        if (!mQueue->isEmpty())
            return; // the kit's turn; the rest waits for its next pop
    }
    // The hook runs once for a drained batch, not on a pass that found no event. It may push kit
    // messages, hence the second look at the queue before blocking.
    if (consumed) {
        if (void (*hook)() = OXF::idleHook())
            hook();
    }
    if (!mQueue->isEmpty())
        return;
    if (mFlush)
        mFlush();
    // The pass's idle mark is the backend's wait.
    mBackend->pump();
}

void KitHost::onWindowMessage(const WindowMessage& msg)
{
    PegMessage k;
    k.point = PegPoint { msg.x, msg.y };
    switch (msg.type) {
    case WindowMessage::Type::MouseMove:
        // A move to the position last reported is dropped, so a repeated one does not wake the kit
        // for nothing.
        if (mLastMouse == k.point)
            return;
        mLastMouse = k.point;
        k.type = PegMessage::pointerMove;
        mQueue->fold(k);
        break;
    case WindowMessage::Type::LButtonDown:
        // With the mouse captured, the release arrives even when the pointer has left the window
        // by then.
        mBackend->captureMouse(true);
        k.type = PegMessage::pointerDown;
        mQueue->push(k);
        break;
    case WindowMessage::Type::LButtonUp:
        mBackend->captureMouse(false);
        k.type = PegMessage::pointerUp;
        mQueue->push(k);
        break;
    case WindowMessage::Type::Paint:
        mQueue->push(PegMessage(PegMessage::draw, mRoot));
        break;
    case WindowMessage::Type::Timer:
        mQueue->timerTick();
        break;
    case WindowMessage::Type::Close:
        // Handed to the root at once, as the window procedure does; the push
        // stands for the quit that follows the window's end, so the loop's
        // wait returns.
        mRoot->message(PegMessage(PegMessage::exit, mRoot));
        mQueue->push(PegMessage(PegMessage::exit, mRoot));
        break;
    case WindowMessage::Type::Quit:
        mQueue->push(PegMessage(PegMessage::exit, mRoot));
        break;
    default:
        break;
    }
}

} // namespace platform::window

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/window/IWindowBackend.h"
#include "platform/window/WindowScreen.h"

class OMThread;
class PegMessageQueue;
class PegPresentationManager;

namespace platform::window {

// The kit over a backend on a framework thread of its own, for tests and
// benchmarks until the UI thread exists: the thread's loop is the kit's
// presentation loop, whose queue waits by dispatching the thread's framework
// events, flushing, then pumping the backend; whatever is queued to the
// thread wakes the backend.
//
// Window messages become kit messages as the window procedure does without
// a message adapter: MouseMove folds a pointer move (9), LButtonDown captures
// the mouse and pushes a pointer down (10), LButtonUp releases it and pushes
// a pointer up (11), Paint pushes draw (14) to the root, Timer ticks the
// kit's timers, Close ends the loop with exit (21). Keys, the wheel and
// gestures are the message adapter's and are not translated here.
class KitHost : private IWindowHost {
public:
    struct Options {
        // The size is the caller's (what the window manager answers).
        int width = 320;
        int height = 240;
        std::string title = "UUIWin";
        std::optional<PegPoint> position;
        std::uint32_t timerPeriodMs = 50; // window timer 1
    };
    enum class State { idle, starting, running, failed, closed };

    KitHost(std::unique_ptr<IWindowBackend> backend, Options options);
    // Ends the thread, the kit's loop first.
    ~KitHost() override;
    KitHost(const KitHost&) = delete;
    KitHost& operator=(const KitHost&) = delete;

    // Starts the thread: it creates the window, installs the screen (client
    // size plus one row), the queue and the root, starts the window timer and
    // runs the presentation loop.
    void start();
    State state() const { return mState.load(); }
    std::string error() const;

    // Runs f on the kit's thread as a framework event; false when refused.
    bool call(std::function<void()> f);
    // Called on the kit's thread before each wait for input: the pending redraw
    // of the widgets.
    void setFlush(std::function<void()> flush);

    IWindowBackend& backend() { return *mBackend; }
    OMThread* thread() const;
    // While running; touched on the kit's thread (the screen's shown frame may
    // be read from any thread).
    WindowScreen* screen() const { return mScreen.get(); }
    PegMessageQueue* queue() const { return mQueue.get(); }
    PegPresentationManager* root() const { return mRoot; }

private:
    class Thread;
    class Caller;
    void run();
    void waitForInput();
    void onWindowMessage(const WindowMessage& msg) override;

    std::unique_ptr<IWindowBackend> mBackend;
    Options mOptions;
    std::unique_ptr<Thread> mThread;
    std::unique_ptr<Caller> mCaller;
    std::unique_ptr<WindowScreen> mScreen;
    std::unique_ptr<PegMessageQueue> mQueue;
    PegPresentationManager* mRoot = nullptr;
    std::function<void()> mFlush;
    std::atomic<State> mState { State::idle };
    mutable std::mutex mMu;
    std::string mError;
    bool mEnded = false; // the thread's end came while the kit ran
    std::optional<PegPoint> mLastMouse;
};

} // namespace platform::window

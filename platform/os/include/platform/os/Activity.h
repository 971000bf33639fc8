#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace platform::os {

// Busy/idle accounting of the threads the layers make, so that the test mode
// can wait for quiescence (settle) before it moves the virtual clock.
//
// Every thread has a record (made on first use). A record is "counted" once
// the thread is registered (threads of the layers) and is then busy or idle.
// The rule that keeps the count exact: whoever makes a waiting thread
// runnable (a post, a signal, the virtual clock reaching a deadline) marks it
// busy on its behalf before waking it, so the count never reads 0 while work
// is on its way. Threads that are not registered (a test's own threads) count
// only while a release is on its way to them (woken, not yet returned).
class Activity {
public:
    struct Record; // opaque

    // Creator side: a busy record for a thread about to be started, so that
    // settle already waits for it. The new thread adopts it as its first step.
    static Record* prepareThread(std::string name);
    static void adoptThread(Record* rec);
    // A thread that registers itself (busy from now on).
    static void registerThread(std::string name);
    // Last step of a registered thread: it is no longer counted.
    static void retireThread();
    // A thread record that was prepared but whose thread never started.
    static void discardPrepared(Record* rec);

    // The calling thread's record (made on first use).
    static Record* currentRecord();
    // For an event loop that waits outside a WaitQueue: the loop marks itself
    // busy or idle (setBusy, from its own thread), and whoever hands it work
    // wakes it (wake: busy on its behalf, before the actual wake-up). Until the
    // loop marks itself again, an IdleScope of that thread stays busy, so the
    // work handed to it is never lost between its mark and its wait.
    static void setBusy(Record* rec, bool busy);
    static void wake(Record* rec);

    // Waits until no counted thread but the caller is busy. False when
    // realGuard expired; lastSettleFailure() then lists the busy threads.
    static bool settle(std::chrono::milliseconds realGuard = std::chrono::seconds(10));
    static std::string lastSettleFailure();
    static std::vector<std::string> busyThreadNames();

    // The default guard Clock::advance uses for its settles.
    static std::chrono::milliseconds settleGuard();
};

// Marks the calling thread idle while it blocks outside the layers (accept,
// recv, a window system wait) and busy again afterwards. Nestable.
class IdleScope {
public:
    IdleScope();
    ~IdleScope();
    IdleScope(const IdleScope&) = delete;
    IdleScope& operator=(const IdleScope&) = delete;

private:
    bool mWasBusy;
};

// Deadline value meaning "no deadline".
inline constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

// A place where threads wait for a condition guarded by the caller's mutex,
// with an optional deadline on Clock (virtual in the test mode). Waiting
// marks the thread idle; notify marks the released waiters busy on their
// behalf. Use it in place of a bare condition variable in every blocking
// primitive of the layers.
class WaitQueue {
public:
    WaitQueue() = default;
    WaitQueue(const WaitQueue&) = delete;
    WaitQueue& operator=(const WaitQueue&) = delete;
    ~WaitQueue();

    // lk must hold the mutex that guards the condition. Returns pred() at the
    // end: true when it held, false when the deadline (Clock µs) passed first.
    template <class Pred> bool waitUntil(std::unique_lock<std::mutex>& lk, std::int64_t deadlineUs, Pred pred)
    {
        while (!pred()) {
            if (!block(lk, deadlineUs))
                return pred();
        }
        return true;
    }
    template <class Pred> void wait(std::unique_lock<std::mutex>& lk, Pred pred) { waitUntil(lk, kNoDeadline, pred); }

    // Call with the guarding mutex held, after changing the condition.
    // Releases every waiter (each re-checks its condition).
    void notifyAll();
    // Releases one waiter (the longest waiting).
    void notifyOne();
    bool hasWaiters() const { return mHead != nullptr; }
    // The same as notifyOne in two halves, so that the wake-up happens after
    // the guarding mutex is unlocked: detachOne with the mutex held (the waiter
    // counts as busy from then on), then releaseDetached (with what it
    // returned, possibly nullptr) after unlocking.
    Activity::Record* detachOne();
    static void releaseDetached(Activity::Record* rec);

    struct Node;

private:
    // One wait: false when the deadline has passed.
    bool block(std::unique_lock<std::mutex>& lk, std::int64_t deadlineUs);
    Node* mHead = nullptr;
    Node* mTail = nullptr;
};

// Blocks the calling thread until the Clock time deadlineUs (or for us µs);
// virtual in the test mode. Counts as idle.
void sleepUntilUs(std::int64_t deadlineUs);
void sleepForUs(std::int64_t us);

} // namespace platform::os

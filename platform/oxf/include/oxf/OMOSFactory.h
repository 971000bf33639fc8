#pragma once

#include <cstddef>
#include <cstdint>

using OMTickCallback = void (*)(void* arg);

// The operating-system objects the framework and the system use. Waits
// measure the framework's clock (virtual in the test mode) and count as idle.
class OMOSMutex {
public:
    virtual ~OMOSMutex();
    virtual void lock() = 0; // recursive
    virtual void unlock() = 0;
};

// Auto-reset: a signal with no waiter stays set until the next wait, which
// returns at once and resets it; each signal releases one wait.
class OMOSEventFlag {
public:
    virtual ~OMOSEventFlag();
    virtual void signal() = 0;
    virtual void reset() = 0;
    virtual bool wait(int timeoutMs = -1) = 0; // false when the time ran out
};

class OMOSSemaphore {
public:
    virtual ~OMOSSemaphore();
    virtual bool wait(int timeoutMs = -1) = 0;
    virtual void signal() = 0; // no effect at the maximum
};

class OMOSMessageQueue {
public:
    virtual ~OMOSMessageQueue();
    virtual bool put(void* message) = 0; // false when full
    virtual void* get() = 0; // nullptr when empty
    virtual bool pend(int timeoutMs = -1) = 0; // until not empty; false when the time ran out
    virtual bool isEmpty() const = 0;
    virtual bool isFull() const = 0;
};

class OMOSTimer {
public:
    virtual ~OMOSTimer(); // stops it: no call after it returns
    virtual std::uint32_t getThreadId() const = 0;
    virtual bool setPriority(int osPriority) = 0;
    // A pause for a tick that runs only while something needs it. suspend():
    // no call after the current one; false when the timer cannot pause (it
    // keeps running). From its own callback it returns at once, elsewhere it
    // waits for a running call to end, so call it there with no lock held
    // that the callback takes.
    virtual bool suspend();
    // Takes the calls up again on the period grid the timer started on: the
    // next call comes at the first deadline of that grid after now, which it
    // answers (Clock µs). Never waits.
    virtual std::int64_t resume();
};

// A suspended OS thread; start() lets the body run. Destroying it joins when
// the body has returned and detaches otherwise (Linux cannot kill a thread).
class OMOSThread {
public:
    virtual ~OMOSThread();
    virtual void start() = 0;
    virtual bool setPriority(int osPriority) = 0;
    virtual std::uint32_t getOsId() const = 0;
};

class OMOSFactory {
public:
    virtual ~OMOSFactory();
    static OMOSFactory* instance();

    virtual OMOSMutex* createMutex();
    virtual OMOSEventFlag* createEventFlag();
    virtual OMOSSemaphore* createSemaphore(long initial, long max);
    virtual OMOSMessageQueue* createMessageQueue(std::size_t capacity, bool grow);
    // Periodic call of cb(arg) on the timer thread; nullptr when refused. The
    // timer can pause (suspend, resume); it is never destroyed from its own
    // callback.
    virtual OMOSTimer* createTickTimer(unsigned periodMs, OMTickCallback cb, void* arg);
    virtual OMOSThread* createThread(void (*body)(void*), void* arg, const char* name, std::size_t stackSize);
    virtual std::uint32_t getCurrentThreadId();
    virtual void delayCurrentThread(unsigned ms);
};

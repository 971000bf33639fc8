#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class OMOSThread;

namespace THM {

// A body that runs once on an OS thread of its own, with the priority and
// stack size the thread configuration gives for the task's name.
//
// The task is reference counted: the creator holds the first reference, and
// the running body holds one of its own until run() has returned, so the
// task is never deleted under its running body. Nothing ever kills the
// thread: a body that runs long polls isStopRequested().
class CRunOnceTask {
public:
    explicit CRunOnceTask(const std::string& name);
    CRunOnceTask(const CRunOnceTask&) = delete;
    CRunOnceTask& operator=(const CRunOnceTask&) = delete;

    // A failed assertion when already started; the body runs once.
    void start();
    void addRef();
    // A failed assertion when no reference is left; the last one deletes
    // the task.
    void release();

    // Asks a running body to come to an end.
    void requestStop() { mStopRequested.store(true); }
    bool isStopRequested() const { return mStopRequested.load(); }
    bool isStarted() const { return mStarted.load(); }
    const std::string& getName() const { return mName; }

protected:
    virtual ~CRunOnceTask();
    virtual void run() = 0;

private:
    static void body(void* task);

    std::atomic<bool> mStarted { false };
    std::string mName;
    OMOSThread* mThread = nullptr;
    std::atomic<std::int32_t> mRefCount { 1 };
    std::atomic<bool> mStopRequested { false };
};

} // namespace THM

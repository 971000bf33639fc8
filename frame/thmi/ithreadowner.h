#pragma once

#include <atomic>
#include <string>

class OMThread;

namespace THM {
class CThreadMGR;
class CWorkingThread;
} // namespace THM

namespace THMI {

// An object whose state charts all run on one framework thread. The thread
// manager assigns the thread when the owner registers; the owner's name keys
// its thread configuration.
class IThreadOwner {
public:
    IThreadOwner() = default;
    IThreadOwner(const IThreadOwner&) = delete;
    IThreadOwner& operator=(const IThreadOwner&) = delete;
    virtual ~IThreadOwner();

    virtual std::string getName() const = 0;
    // The framework's default stack size.
    virtual int getDefaultStackSize() const;
    virtual bool getDefaultShareable() const;
    // True for the UI managers: they run on "WinThread".
    virtual bool wantsWinThread() const;
    // On the 0 (highest) to 31 (lowest) scale of the thread configuration.
    virtual int getDefaultPriority() const = 0;

    // The assigned thread; a failed assertion when none is assigned yet.
    OMThread* getThread() const;
    // Without the assertion: whether a thread is assigned.
    bool hasThread() const;

private:
    friend class THM::CThreadMGR;
    friend class THM::CWorkingThread;
    void setThread(OMThread* thread);

    // Written by the thread manager under its lock, read by any thread.
    std::atomic<OMThread*> mThread { nullptr };
};

} // namespace THMI

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/symi/cconfirmationtoken.h"

class OMThread;

namespace THMI {
class IWorkingThread;
}

namespace TWD {

class CThreadParasite;

// Watches working threads for delays in their event processing: one
// parasite per watched thread, asked in turn by check(). All operations run
// on the owner's thread.
class CThreadWatchDog {
public:
    // A null thread is a failed assertion.
    explicit CThreadWatchDog(OMThread* thread);
    // Releases every parasite.
    virtual ~CThreadWatchDog();

    CThreadWatchDog(const CThreadWatchDog&) = delete;
    CThreadWatchDog& operator=(const CThreadWatchDog&) = delete;

    // Threads are watched through attach; this one does nothing.
    virtual void addThread(THMI::IWorkingThread* thread);
    // Stops and drops the first parasite that watches the thread.
    virtual void removeThread(THMI::IWorkingThread* thread);

    // Watches every working thread at OS priority highestOsPriority or
    // lower, puts the cursor on the first and releases the token.
    void attach(std::uint32_t deadlineMs, std::int32_t highestOsPriority, SYMI::CConfirmationTokenPtr token);
    // Marks every parasite alive again.
    void rearm();
    // Asks the parasite at the cursor: alive moves the cursor on (wrapping)
    // and answers true; a miss is traced and answers false, the cursor stays.
    // True without parasites.
    bool check();

    OMThread* getThread() const { return mThread; }
    std::size_t getParasiteCount() const { return mParasites.size(); }
    const std::vector<CThreadParasite*>& getParasites() const { return mParasites; }

private:
    OMThread* mThread;
    std::size_t mCursor = 0;
    std::vector<CThreadParasite*> mParasites;
};

} // namespace TWD

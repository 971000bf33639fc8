#pragma once

#include <atomic>

#include "frame/thmi/iwinthread.h"

namespace UUII {

// The process's holder of the UI thread, made and registered by the
// start-up routine. getThread makes the thread on first use; terminate
// (once) ends it, after which getThread answers none. Deleting the holder
// waits for the thread and deletes it.
class CUUIWinThreadHolder : public THMI::IWinThread {
public:
    CUUIWinThreadHolder() = default;
    ~CUUIWinThreadHolder() override;

    OMThread* getThread() override;
    void terminate() override;

    bool isClosed() const { return mClosed.load(); }

private:
    std::atomic<bool> mClosed { false };
};

} // namespace UUII

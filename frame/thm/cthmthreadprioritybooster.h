#pragma once

#include <cstdint>

class OMThread;

namespace THM {

// Keeps the configured OS priority of the thread it is attached to. It
// changes no priority itself.
class CTHMThreadPriorityBooster {
public:
    // A failed assertion for a null thread and for a thread the thread
    // manager does not know.
    void attach(OMThread* thread);

    OMThread* getThread() const { return mThread; }
    std::int32_t getPriority() const { return mPriority; }

private:
    std::int32_t mPriority = 0;
    OMThread* mThread = nullptr;
};

} // namespace THM

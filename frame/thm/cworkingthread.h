#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/thmi/iworkingthread.h"

namespace THMI {
class IThreadOwner;
}

namespace THM {

class CConfigurationItem;

// A framework thread made for its owners; named after them.
class CWorkingThread : public THMI::IWorkingThread {
public:
    // Creates and starts the framework thread (growing event queue) and
    // assigns it to the owner.
    CWorkingThread(THMI::IThreadOwner& owner, const CConfigurationItem& item);
    // A failed assertion when owners remain. Ends and joins the framework
    // thread, so it must not run on that thread.
    ~CWorkingThread() override;

    CWorkingThread(const CWorkingThread&) = delete;
    CWorkingThread& operator=(const CWorkingThread&) = delete;

    // A failed assertion unless the thread is shareable.
    void addOwner(THMI::IThreadOwner& owner, const CConfigurationItem& item);
    // A failed assertion when the owner is not one of this thread's owners.
    void removeOwner(THMI::IThreadOwner& owner);

    bool isShareable() const { return mShareable; }
    bool hasOwners() const { return !mOwners.empty(); }

    std::string getName() const override { return mName; }
    std::uint32_t getOsThreadId() const override;
    std::int32_t getPriority() const override { return mPriority; }
    OMThread* getThread() const override { return mThread.get(); }

private:
    void updateName();

    bool mShareable;
    std::string mName;
    std::int32_t mPriority;
    std::unique_ptr<OMThread> mThread;
    std::vector<THMI::IThreadOwner*> mOwners;
};

} // namespace THM

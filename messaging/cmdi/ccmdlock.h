#pragma once

#include "messaging/cmdi/ccmdlockmanager.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace CMDI {

// Runs its nested commands only while it holds the lock of its Id; other
// lock commands of that Id wait in the order they asked, at most
// LockTimeoutMs milliseconds when that is above 0.
class CCmdLock : public CTypedSingleCmdHolder<CCmdLock> {
public:
    ZEL_COMMAND(CCmdLock)

    static auto attributes()
    {
        return std::make_tuple(attribute("Id", &CCmdLock::mId),
            attribute("LockTimeoutMs", &CCmdLock::mLockTimeoutMs, false),
            attribute("NestedCommands", &CCmdLock::mNestedCommands));
    }

    CCmdLock() = default;
    // Gives the lock back (it may still hold or wait for it).
    ~CCmdLock() override;

    void doExecute() override;
    void onCancel() override;
    void onTimeout() override;

    // The item got the lock (on the session's thread).
    void onLocked();

    CCmdLockManager::CCmdLockItem* getLockItem() const { return mItem.get(); }
    COwned<ICmd>& held() { return mNestedCommands; }

    std::int32_t mId = 0;
    std::int32_t mLockTimeoutMs = 0;
    COwned<ICmd> mNestedCommands;

private:
    // The queue the last request went to.
    CCmdLockManager::CLockQueue& queue();
    void freeLock();
    void finish(bool successful);
    void onNestedEnd(bool successful) override;

    std::unique_ptr<CCmdLockManager::CCmdLockItem> mItem;
    CCmdLockManager::CLockQueue* mQueue = nullptr;
};

} // namespace CMDI

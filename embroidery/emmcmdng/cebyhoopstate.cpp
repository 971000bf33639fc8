#include "embroidery/emmcmdng/cebyhoopstate.h"

#include "machine/ccvi/cconditionitems.h"

#include <mutex>

namespace EMMCmdNG {

namespace {
    std::mutex gLock;
    CEbyHoopState* gInstance = nullptr;
} // namespace

CEbyHoopState::CEbyHoopState() = default;

CEbyHoopState& CEbyHoopState::getInstance()
{
    std::lock_guard<std::mutex> lock(gLock);
    if (gInstance == nullptr)
        gInstance = new CEbyHoopState();
    return *gInstance;
}

bool CEbyHoopState::isHoopChanging()
{
    std::lock_guard<std::mutex> lock(gLock);
    return gInstance != nullptr && gInstance->isChanging();
}

void CEbyHoopState::release()
{
    // Deleted outside the lock: the watch's receiver thread takes its
    // dispatch lock as it goes, and a step may be asking for the instance.
    CEbyHoopState* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(gLock);
        instance = gInstance;
        gInstance = nullptr;
    }
    delete instance;
}

void CEbyHoopState::onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    if (message.mItemId != CCVI::getConditionItemId("AttachEmbroideryHoop") || mChanging.load())
        return;
    mChanging.store(true);
    startTimerOnce(static_cast<std::uint32_t>(mHoldTime));
}

void CEbyHoopState::onMessage(const MSGI::CMsgTimer&) { mChanging.store(false); }

} // namespace EMMCmdNG

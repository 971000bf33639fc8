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

void CEbyHoopState::release()
{
    std::lock_guard<std::mutex> lock(gLock);
    delete gInstance;
    gInstance = nullptr;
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

#include "frame/thm/cconfigurationitem.h"

namespace THM {

CConfigurationItem::CConfigurationItem(std::uint32_t priority, bool /*defaultShareable*/, bool fromFile,
    std::uint32_t stackSize, std::uint32_t eventQueueSize)
    : mEventQueueSize(eventQueueSize)
    , mFromFile(fromFile)
    , mShareable(false)
    , mPriority(priority)
    , mStackSize(stackSize)
{
}

CConfigurationItem::~CConfigurationItem() = default;

std::int32_t CConfigurationItem::toOsPriority(std::uint32_t priority)
{
    if (priority <= 10)
        return 2;
    if (priority <= 20)
        return 1;
    if (priority <= 26)
        return 0;
    if (priority <= 28)
        return -1;
    if (priority <= 30)
        return -2;
    return -15;
}

} // namespace THM

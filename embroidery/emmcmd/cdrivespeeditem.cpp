#include "embroidery/emmcmd/cdrivespeeditem.h"

#include <atomic>
#include <cmath>
#include <typeinfo>

namespace EMMCmd {

namespace {
    // Items are made on the embroidery thread and by script sessions.
    constinit std::atomic<std::int32_t> gNextItemId { 0 };
} // namespace

CDriveSpeedItem::CDriveSpeedItem()
    : mItemId(gNextItemId.fetch_add(1, std::memory_order_relaxed))
{
}

std::int32_t CDriveSpeedItem::peekNextItemId() { return gNextItemId.load(std::memory_order_relaxed); }

std::int32_t CDriveSpeedItem::computeLength()
{
    const double squares = static_cast<double>(mDeltaX) * mDeltaX + static_cast<double>(mDeltaY) * mDeltaY;
    mLength = static_cast<std::int32_t>(std::sqrt(squares) + 0.5);
    return mLength;
}

EBYI::IDriveSpeedItem* CDriveSpeedItemFactory::cloneItem(EBYI::IDriveSpeedItem* item)
{
    // Only the class itself: a copy of a derived item would lose its part.
    if (item == nullptr || typeid(*item) != typeid(CDriveSpeedItem))
        return nullptr;
    return new CDriveSpeedItem(static_cast<const CDriveSpeedItem&>(*item));
}

EBYI::IDriveSpeedItem* CDriveSpeedItemFactory::createItem() { return new CDriveSpeedItem(); }

void CDriveSpeedItemFactory::install()
{
    if (EBYI::IDriveSpeedItemFactory::getInstance() == nullptr)
        EBYI::IDriveSpeedItemFactory::setInstance(new CDriveSpeedItemFactory());
}

} // namespace EMMCmd

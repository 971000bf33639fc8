/*
 * Traces drive speed items as CSV rows and holds the factory through which items are made. The row
 * is written from the virtual getters alone, so it works for an item of any module generation. The
 * factory sits in one atomic pointer that starts empty, and the two helpers answer null until a
 * generation has installed its own.
 */
#include "embroidery/ebyi/idrivespeeditem.h"

#include "trace/tcsi/ctracearea.h"

#include <atomic>

namespace EBYI {

namespace {
    constinit std::atomic<IDriveSpeedItemFactory*> gFactory { nullptr };

    // The columns must stay in the order in which writeTraceRow writes its values, 15 of each.
    constexpr const char* kHeader = "StitchIndex,startX,startY,targetX,targetY,aDx,aDy,stitchType,dThreadUsage,"
                                    "releaseConf,DesignDriveSpeed,DriveSpeed,efRelease,efStop,stopreason";
} // namespace

// The caller keeps the flag between rows; starting with true gives one header and then rows only.
void IDriveSpeedItem::writeTraceRow(TCSI::CTraceArea& area, bool& header)
{
    if (!area.isEnabled(TCSI::eTraceInfo)) {
        header = true;
        return;
    }
    if (header) {
        area.traceText(TCSI::eTraceInfo, kHeader);
        header = false;
    }
    TCSI::TTraceLine line = area.openLine(TCSI::eTraceInfo, TCSI::eKindDefault);
    if (line.isEmpty())
        return;
    const std::int32_t dx = getDeltaX();
    const std::int32_t dy = getDeltaY();
    const std::int32_t x = getTargetX();
    const std::int32_t y = getTargetY();
    line->writeULong(static_cast<std::uint32_t>(getStitchIndex())).writeText(",");
    // The start point is not stored but derived: target (120, 80) with delta (20, -5) gives start
    // (100, 85).
    line->writeLong(x - dx).writeText(",").writeLong(y - dy).writeText(",");
    line->writeLong(x).writeText(",").writeLong(y).writeText(",");
    line->writeLong(dx).writeText(",").writeLong(dy).writeText(",");
    line->writeString(getStitchType()).writeText(",");
    line->writeDouble(getDThreadUsage()).writeText(",").writeDouble(getReleaseConf()).writeText(",");
    line->writeLong(getDesignDriveSpeed()).writeText(",").writeLong(getDriveSpeed()).writeText(",");
    line->writeDouble(getEfRelease()).writeText(",").writeDouble(getEfStop()).writeText(",");
    line->writeLong(getStopReason());
}

IDriveSpeedItemFactory* IDriveSpeedItemFactory::getInstance() { return gFactory.load(); }

// The former factory is not deleted here, so whoever replaces it still has to see to it.
void IDriveSpeedItemFactory::setInstance(IDriveSpeedItemFactory* factory) { gFactory.store(factory); }

// The exchange takes the pointer and empties the slot in one step, so two calls cannot delete the
// same factory; deleting null does nothing.
void IDriveSpeedItemFactory::deleteInstance() { delete gFactory.exchange(nullptr); }

IDriveSpeedItem* IDriveSpeedItemFactory::cloneWithInstalled(IDriveSpeedItem* item)
{
    // Loaded once, so the null check and the call use the same pointer.
    IDriveSpeedItemFactory* factory = gFactory.load();
    return factory != nullptr ? factory->cloneItem(item) : nullptr;
}

IDriveSpeedItem* IDriveSpeedItemFactory::createWithInstalled()
{
    IDriveSpeedItemFactory* factory = gFactory.load();
    return factory != nullptr ? factory->createItem() : nullptr;
}

} // namespace EBYI

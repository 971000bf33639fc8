/*
 * Slows the stitches that lead up to the first stop in the queue. It searches for the stop, steps
 * back from a jump to the stitch before it, and lowers the speed of a range ending there; a queue
 * without a stop fails.
 */
#include "embroidery/emmcmd/ccmdemmtieoffspeed.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"

namespace EMMCmd {

void CCmdEMMTieOffSpeed::doExecute()
{
    using EBYI::IDriveSpeedItem;
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    std::int32_t stop = 0;
    IDriveSpeedItem* item = design != nullptr ? design->getDriveSpeedItem(0) : nullptr;
    for (; item != nullptr && item->getStopReason() == IDriveSpeedItem::eStitch; item = design->getDriveSpeedItem(stop))
        ++stop;
    if (item == nullptr) {
        notifyFailed();
        return;
    }
    while (stop != 0 && design->getDriveSpeedItem(stop)->getStopReason() == IDriveSpeedItem::eJump)
        --stop;
    // With stop = 10 and 3 stitches, lowest is 8 and items 8 to 10 are slowed; 11 stitches give 0
    // and change nothing. The 64-bit type keeps the unsigned subtraction from wrapping.
    const std::int64_t lowest = static_cast<std::int64_t>(stop) - mStitches + 1;
    // A range that would reach the first item changes nothing.
    if (mStitches != 0 && lowest >= 1 && lowest <= stop) {
        const std::int32_t speed = CDriveSpeedParameters::getInstance().getSpeedLimitMin();
        for (std::int64_t k = stop; k >= lowest; --k)
            if (IDriveSpeedItem* slowed = design->getDriveSpeedItem(static_cast<std::int32_t>(k)))
                slowed->setDesignDriveSpeed(speed);
    }
    notifySuccessful();
}

} // namespace EMMCmd

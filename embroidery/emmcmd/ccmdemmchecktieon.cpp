/*
 * Measures how far the targets of the first stitches lie from the start point of item 0, and
 * succeeds once that distance shrinks to within mDistance.
 */
#include "embroidery/emmcmd/ccmdemmchecktieon.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/itemgeometry.h"

namespace EMMCmd {

void CCmdEMMCheckTieOn::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    EBYI::IDriveSpeedItem* first = design != nullptr ? design->getDriveSpeedItem(0) : nullptr;
    if (first == nullptr) {
        notifyFailed();
        return;
    }
    const std::int32_t x = startX(*first);
    const std::int32_t y = startY(*first);
    // With 0 here item 1 can't match, so success needs mStitches of at least 3: for mDistance 5,
    // distances 10 and 3 succeed at item 2.
    std::int32_t previous = 0;
    for (std::uint32_t i = 1; i < mStitches; ++i) {
        EBYI::IDriveSpeedItem* item = design->getDriveSpeedItem(static_cast<std::int32_t>(i));
        // A jump, a stop, an overlong stitch or the end of the queue ends the search as a failure.
        if (item == nullptr || item->getStopReason() != EBYI::IDriveSpeedItem::eStitch
            || item->getLength() > mMaxStitchLength)
            break;
        const std::int32_t distance = roundedDistance(x, y, item->getTargetX(), item->getTargetY());
        if (distance < previous && distance <= mDistance) {
            notifySuccessful();
            return;
        }
        previous = distance;
    }
    notifyFailed();
}

} // namespace EMMCmd

/*
 * Looks for a tie-off at the first item in the drive queue that is not eStitch, and that one item
 * settles the result. A manual cut, long stitch or out-of-hoop stop succeeds at once. For other
 * reasons endsInTieOff reads the queue backwards from the stop, or from the stitch before it when
 * the stop is a jump. No design, or a queue of eStitch items alone, fails.
 */
#include "embroidery/emmcmd/ccmdemmchecktieoff.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/itemgeometry.h"

namespace EMMCmd {

namespace {

    using EBYI::IDriveSpeedItem;

    // A stop at which the machine cuts or stops anyway needs no tie-off.
    bool needsNoTieOff(std::int32_t reason)
    {
        return reason == IDriveSpeedItem::eManualCut || reason == IDriveSpeedItem::eLongStitch
            || reason == IDriveSpeedItem::eOutOfHoop;
    }

    // Whether the stitches before the stop at index turn back close to its
    // target.
    bool endsInTieOff(EBYI::IEbyDesign& design, std::int32_t index, const CCmdEMMCheckTieOff& check)
    {
        // The caller has already walked the queue past this index, so the item exists.
        IDriveSpeedItem* stop = design.getDriveSpeedItem(index);
        const std::int32_t x = stop->getTargetX();
        const std::int32_t y = stop->getTargetY();
        // Keeps k at 1 or above in the loop below, so item 0 is never measured.
        if (static_cast<std::int64_t>(index) <= check.mStitches)
            return false;
        std::int32_t previous = 0;
        for (std::int64_t k = index; k >= static_cast<std::int64_t>(index) - check.mStitches; --k) {
            IDriveSpeedItem* item = design.getDriveSpeedItem(static_cast<std::int32_t>(k));
            if (item == nullptr || item->getLength() > check.mMaxStitchLength)
                return false;
            const std::int32_t distance = roundedDistance(x, y, item->getTargetX(), item->getTargetY());
            // The path must move away and then come back: with mDistance 5, distances 0, 12, 4
            // going backwards succeed at 4, as 4 < 12 and 4 <= 5.
            if (distance < previous && distance <= check.mDistance)
                return true;
            previous = distance;
        }
        return false;
    }

} // namespace

void CCmdEMMCheckTieOff::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    if (design == nullptr) {
        notifyFailed();
        return;
    }
    for (std::int32_t i = 0; IDriveSpeedItem* item = design->getDriveSpeedItem(i); ++i) {
        const std::int32_t reason = item->getStopReason();
        if (needsNoTieOff(reason)) {
            notifySuccessful();
            return;
        }
        if (reason == IDriveSpeedItem::eStitch)
            continue;
        // The tie-off belongs before the jumps that lead to the stop.
        while (i != 0 && design->getDriveSpeedItem(i)->getStopReason() == IDriveSpeedItem::eJump)
            --i;
        if (endsInTieOff(*design, i, *this))
            notifySuccessful();
        else
            notifyFailed();
        return;
    }
    notifyFailed();
}

} // namespace EMMCmd

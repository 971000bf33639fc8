/*
 * Secures the thread at the start of the design with four short stitches put before the queue's
 * first item. The first usable stitch gives the start point and the direction, and the copies go
 * out in two steps and return in two. Since the last copy ends at the start point, the original
 * stitch follows with its own movement unchanged.
 */
#include "embroidery/emmcmd/ccmdemminserttieon.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/itemgeometry.h"

#include <memory>

namespace EMMCmd {

namespace {

    using EBYI::IDriveSpeedItem;
    using TItem = std::unique_ptr<IDriveSpeedItem>;

    TItem copyOf(IDriveSpeedItem* item) { return TItem(EBYI::IDriveSpeedItemFactory::cloneWithInstalled(item)); }

} // namespace

void CCmdEMMInsertTieOn::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    IDriveSpeedItem* q = design != nullptr ? design->getDriveSpeedItem(0) : nullptr;
    IDriveSpeedItem* r = q != nullptr ? design->getDriveSpeedItem(1) : nullptr;
    // A first stitch without length starts nothing.
    if (q != nullptr && q->getLength() <= 0) {
        q = r;
        // The design can't be null here, since q came from it.
        r = design->getDriveSpeedItem(2);
    }
    if (q == nullptr || r == nullptr) {
        notifyFailed();
        return;
    }
    const std::int32_t x = startX(*q);
    const std::int32_t y = startY(*q);
    TItem t1 = copyOf(q);
    TItem t2;
    if (!t1) {
        notifyFailed();
        return;
    }
    if (t1->getLength() > mMaxStitchLength) {
        // Example along x: start 0, a stitch of 40 and a limit of 25. One halving gives 20, so t1
        // ends at 20, t2 at 40, t3 at 20 and t4 at 0.
        do {
            halveDelta(*t1);
            t1->setPositionX(x + t1->getDeltaX());
            t1->setPositionY(y + t1->getDeltaY());
            t1->setStitchIndex(0);
        } while (isTooLong(*t1, mMaxStitchLength));
        t2 = copyOf(t1.get());
        if (t2) {
            t2->setPositionX(t1->getTargetX() + t1->getDeltaX());
            t2->setPositionY(t1->getTargetY() + t1->getDeltaY());
            t2->computeLength();
            t2->setStitchIndex(0);
        }
    } else {
        // A short first stitch is followed whole, so t2 can take the second stitch as it is; it is
        // halved from t1's end only when too long.
        t2 = copyOf(r);
        if (t2) {
            t2->setStitchIndex(0);
            while (isTooLong(*t2, mMaxStitchLength)) {
                halveDelta(*t2);
                t2->setPositionX(t1->getTargetX() + t2->getDeltaX());
                t2->setPositionY(t1->getTargetY() + t2->getDeltaY());
            }
        }
    }
    TItem t3 = copyOf(t1.get());
    if (!t2 || !t3) {
        notifyFailed();
        return;
    }
    setDeltaFrom(*t3, t2->getTargetX(), t2->getTargetY());
    t3->setStitchIndex(0);
    TItem t4 = copyOf(t3.get());
    if (!t4) {
        notifyFailed();
        return;
    }
    t4->setPositionX(x);
    t4->setPositionY(y);
    setDeltaFrom(*t4, t3->getTargetX(), t3->getTargetY());
    t4->setStitchIndex(0);
    // Pushed to the front in reverse, so the queue reads t1, t2, t3, t4 and then the old items.
    // All copies exist by now, so no partial tie-on is left by a failed copy.
    for (TItem* item : { &t4, &t3, &t2, &t1 }) {
        design->pushFrontDriveSpeedItem(item->get());
        item->release();
    }
    notifySuccessful();
}

} // namespace EMMCmd

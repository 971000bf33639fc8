/*
 * Secures the thread before the first stop by adding four short stitches ahead of the last stitch.
 * It walks the queue to the stop, remembering the latest stitches, builds the new items as copies
 * of them, and then bends the last stitch so that it starts where the fourth copy ends. Queue
 * items stay unchanged until all four copies exist, so a failure up to then leaves the design as
 * it was.
 */
#include "embroidery/emmcmd/ccmdemminserttieoff.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/itemgeometry.h"

#include <memory>

namespace EMMCmd {

namespace {

    using EBYI::IDriveSpeedItem;
    using TItem = std::unique_ptr<IDriveSpeedItem>;

    constexpr std::int32_t kTieSpeed = 100;

    TItem copyOf(IDriveSpeedItem* item) { return TItem(EBYI::IDriveSpeedItemFactory::cloneWithInstalled(item)); }

} // namespace

// With regular stitches at 0 to 4 and a plain stop at 5, the loop ends with n = 5 and r at item 4.
// The later shifts of r adjust n too, so r stays at n - 1, the index used for inserting.
void CCmdEMMInsertTieOff::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    if (design == nullptr) {
        notifyFailed();
        return;
    }
    // The last four regular stitches before the first stop, newest first.
    IDriveSpeedItem* r = nullptr;
    IDriveSpeedItem* p3 = nullptr;
    IDriveSpeedItem* s = nullptr;
    IDriveSpeedItem* p2 = nullptr;
    std::int32_t n = 0;
    IDriveSpeedItem* stop = design->getDriveSpeedItem(0);
    for (; stop != nullptr && stop->getStopReason() == IDriveSpeedItem::eStitch; stop = design->getDriveSpeedItem(n)) {
        p2 = s;
        s = p3;
        p3 = r;
        r = stop;
        ++n;
    }
    if (stop == nullptr) {
        notifyFailed();
        return;
    }
    // An auto-trim is sewn before it trims.
    if (stop->getStopReason() == IDriveSpeedItem::eAutoTrim) {
        ++n;
        s = p3;
        p3 = r;
        r = stop;
    }
    // A last stitch without length is no place to tie off at.
    if (r != nullptr && r->getLength() == 0 && p2 != nullptr) {
        r = p3;
        p3 = s;
        s = p2;
        --n;
    }
    if (n < 3 || r == nullptr || p3 == nullptr || s == nullptr) {
        notifyFailed();
        return;
    }
    TItem t1 = copyOf(r);
    TItem t2 = copyOf(p3);
    TItem t3;
    if (!t1 || !t2) {
        notifyFailed();
        return;
    }
    t1->setSpeed(kTieSpeed);
    // r may be the auto-trim; its copy must not trim as well, so the trim stays with r, after the
    // tie.
    t1->setStopReason(IDriveSpeedItem::eStitch);
    setDeltaFrom(*t2, t1->getTargetX(), t1->getTargetY());
    t2->setSpeed(kTieSpeed);
    t2->setStitchIndex(t1->getStitchIndex());
    if (t2->getLength() > mMaxStitchLength) {
        // Example along x: r ends at 100, p3 at 70, and one halving is enough. t2 goes to 85, t3 a
        // further -15 to 70, t4 back to 85, and r ends at 100 again.
        while (isTooLong(*t2, mMaxStitchLength))
            halveDelta(*t2);
        t2->setPositionX(t1->getTargetX() + t2->getDeltaX());
        t2->setPositionY(t1->getTargetY() + t2->getDeltaY());
        t3 = copyOf(t2.get());
        if (t3) {
            t3->setPositionX(t2->getTargetX() + t2->getDeltaX());
            t3->setPositionY(t2->getTargetY() + t2->getDeltaY());
        }
    } else {
        t3 = copyOf(s);
        if (t3) {
            setDeltaFrom(*t3, t2->getTargetX(), t2->getTargetY());
            t3->setSpeed(kTieSpeed);
            while (isTooLong(*t3, mMaxStitchLength)) {
                halveDelta(*t3);
                t3->setPositionX(t2->getTargetX() + t3->getDeltaX());
                t3->setPositionY(t2->getTargetY() + t3->getDeltaY());
            }
        }
    }
    TItem t4 = copyOf(t2.get());
    if (!t3 || !t4) {
        notifyFailed();
        return;
    }
    t3->setStitchIndex(t1->getStitchIndex());
    setDeltaFrom(*t4, t3->getTargetX(), t3->getTargetY());
    t4->setSpeed(kTieSpeed);
    t4->setStitchIndex(t1->getStitchIndex());
    setDeltaFrom(*r, t4->getTargetX(), t4->getTargetY());
    r->setSpeed(kTieSpeed);
    // Each before r, so that the queue reads t1, t2, t3, t4, r.
    for (TItem* item : { &t4, &t3, &t2, &t1 })
        if (design->insertDriveSpeedItem(n - 1, item->get()))
            item->release();
    notifySuccessful();
}

} // namespace EMMCmd

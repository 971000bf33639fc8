#include "swc/swci/cmsgswcstitchsnapshot.h"

#include <mutex>

namespace SWCI {

namespace {

    // Written by the snapshot's sender on the controller's thread, read by
    // the save command on its session's thread.
    struct CLastSnapShot {
        std::mutex mLock;
        RcSewCombinationStitchesPtr mStitches;
        bool mFlag = false;
    };

    CLastSnapShot& lastSnapShot()
    {
        static CLastSnapShot store;
        return store;
    }

} // namespace

std::uint32_t CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender::send(
    const RcSewCombinationStitchesPtr& stitches, bool flag)
{
    RcSewCombinationStitchesPtr previous;
    {
        CLastSnapShot& store = lastSnapShot();
        std::lock_guard<std::mutex> guard(store.mLock);
        previous = store.mStitches;
        store.mStitches = stitches;
        store.mFlag = flag;
    }
    // The previous list may die here, outside the lock.
    previous.reset();
    return CTypedMsgSender::send(stitches, flag);
}

RcSewCombinationStitchesPtr getLastStitchSnapShot(bool* flag)
{
    CLastSnapShot& store = lastSnapShot();
    std::lock_guard<std::mutex> guard(store.mLock);
    if (flag != nullptr)
        *flag = store.mFlag;
    return store.mStitches;
}

void resetLastStitchSnapShot()
{
    RcSewCombinationStitchesPtr previous;
    CLastSnapShot& store = lastSnapShot();
    std::lock_guard<std::mutex> guard(store.mLock);
    previous = store.mStitches;
    store.mStitches.reset();
    store.mFlag = false;
}

} // namespace SWCI

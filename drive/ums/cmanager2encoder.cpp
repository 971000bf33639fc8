/*
 * Does the window arithmetic in encoder steps, with both ends included, and the round of
 * callbacks.
 */
#include "drive/ums/cmanager2encoder.h"

#include "drive/ums/cwindowcb.h"
#include "drive/ums/cwindowencodermanager.h"

namespace UMS {

CManager2Encoder::~CManager2Encoder() = default;

std::uint32_t CManager2Encoder::lengthOf(std::uint32_t start, std::uint32_t stop, std::uint32_t encoderSize)
{
    // Both ends count: 0 to 59 gives 60. Across 0, 350 to 9 of 360 steps gives 9 + 360 - 350 + 1 =
    // 20.
    return start <= stop ? stop - start + 1 : stop + encoderSize - start + 1;
}

bool CManager2Encoder::contains(std::uint32_t start, std::uint32_t stop, std::uint32_t step)
{
    if (start < stop)
        return start <= step && step <= stop;
    if (start == stop)
        return step == start;
    // Here start > stop: with 350 to 9, step 355 passes the first test, step 5 the second, and
    // step 100 neither.
    return step >= start || step <= stop;
}

void CManager2Encoder::notify(bool inWindow, std::int32_t direction, std::int32_t windowTimeUs)
{
    // A callback may leave while it is told.
    const std::vector<CWindowCB*> callbacks = mCallbacks;
    for (CWindowCB* callback : callbacks)
        callback->onWindow(mName, inWindow, direction, windowTimeUs, mList);
}

} // namespace UMS

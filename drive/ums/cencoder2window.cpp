/*
 * Passes one encoder step from the interrupt to the windows that begin or end there. post stamps
 * and queues one of two reusable events, and consumeEvent later tells the subscribed windows on
 * the object's thread. The stamp and the queued flag of each event are what the two sides share.
 */
#include "drive/ums/cencoder2window.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowencodermanager.h"
#include "io/iopi/idigitaloutput.h"
#include "oxf/OMThread.h"

#include <algorithm>
#include <mutex>

namespace UMS {

CEncoder2Window::CEncoder2Window(std::uint32_t step, CWindowEncoderManager& manager, OMThread* thread)
    : OMReactive(thread)
    , mStep(step)
    , mManager(manager)
    , mForward(step, true)
    , mBackward(step, false)
{
}

CEncoder2Window::~CEncoder2Window()
{
    if (mArmed)
        mManager.disableCompare(mStep);
    // The step events are members and go before the base's purge: they
    // leave the queue first, and no step runs meanwhile when destroyed off
    // the main-shaft thread.
    const auto step = leaveQueue();
}

void CEncoder2Window::post(bool forward, std::uint64_t stamp)
{
    evUMSEncoder& ev = forward ? mForward : mBackward;
    ev.mStamp.store(stamp, std::memory_order_release);
    // With stamps 100 and 140 before the event is taken, it is queued once and carries 140.
    if (ev.mQueued.exchange(true, std::memory_order_acq_rel))
        return;
    // A refused event clears the flag again; otherwise later passes would return above and the
    // step would stay silent.
    if (!gen(&ev))
        ev.mQueued.store(false, std::memory_order_release);
}

void CEncoder2Window::subscribe(CManager2Encoder* window, bool add)
{
    // Adding a window twice or removing an unknown one changes nothing.
    const auto found = std::find(mWindows.begin(), mWindows.end(), window);
    if (add) {
        if (found != mWindows.end())
            return;
        mWindows.push_back(window);
        if (mWindows.size() == 1) {
            mArmed = true;
            mManager.enableCompare(mStep);
        }
        return;
    }
    if (found == mWindows.end())
        return;
    mWindows.erase(found);
    if (mWindows.empty()) {
        mArmed = false;
        mManager.disableCompare(mStep);
    }
}

OMTakeResult CEncoder2Window::consumeEvent(OMEvent& ev)
{
    auto* encoder = dynamic_cast<evUMSEncoder*>(&ev);
    if (encoder == nullptr)
        return OMTakeResult::NotConsumed;
    // Cleared before the windows are told, so a pass during that time queues the event again.
    encoder->mQueued.store(false, std::memory_order_release);
    const std::uint64_t stamp = encoder->mStamp.load(std::memory_order_acquire);
    if (mProbe != nullptr)
        mProbe->setValue(1);
    if (mManager.isSynchronised()) {
        // A window may leave this step while it is told.
        const std::vector<CManager2Encoder*> windows = mWindows;
        for (CManager2Encoder* window : windows)
            window->onEncoderPosition(mStep, encoder->mForward, stamp);
    }
    if (mProbe != nullptr)
        mProbe->setValue(0);
    return OMTakeResult::Consumed;
}

} // namespace UMS

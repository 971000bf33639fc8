/*
 * Passes one encoder step on to the registered callbacks. The trigger subscribes itself to the
 * manager's entry for its step when the first callback arrives and leaves it with the last. Each
 * step event then goes straight to notify() with a direction of 1 or -1 and a window time of 0.
 */
#include "drive/ums/ctrigger2encoder.h"

#include "drive/ums/cencoder2window.h"
#include "drive/ums/cwindowencodermanager.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace UMS {

void CTrigger2Encoder::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> trigger("Trigger", &mStart, false);
    sink.addSimpleAttribute(trigger);
}

void CTrigger2Encoder::readFrom(SERI::IInputStreamer& streamer)
{
    CManager2Encoder::readFrom(streamer);
    // Only the trigger step is described, so the stop has to follow it: a trigger at 30 becomes
    // the window 30 to 30, matching the length of 1.
    mStop = mStart;
}

bool CTrigger2Encoder::initWindow(CWindowEncoderManager* manager, const std::string& name)
{
    mManager = manager;
    mName = name;
    mInWindow = false;
    mLength = 1;
    return true;
}

void CTrigger2Encoder::onEncoderPosition(std::uint32_t, bool forward, std::uint64_t)
{
    notify(true, forward ? 1 : -1, 0);
}

bool CTrigger2Encoder::addWindowCB(CWindowCB* callback, bool reportNow)
{
    if (mCallbacks.empty() && mManager != nullptr)
        if (CEncoder2Window* step = mManager->getEncoder2Window(mStart))
            step->subscribe(this, true);
    mActive = true;
    mCallbacks.push_back(callback);
    // A trigger has no inside, so the immediate report says false, while a real pass says true.
    if (reportNow)
        notify(false, mManager != nullptr ? mManager->getDirection() : 0, 0);
    return true;
}

bool CTrigger2Encoder::removeWindowCB(CWindowCB* callback)
{
    const auto found = std::find(mCallbacks.begin(), mCallbacks.end(), callback);
    if (found == mCallbacks.end())
        return false;
    mCallbacks.erase(found);
    if (mCallbacks.empty()) {
        mActive = false;
        if (mManager != nullptr)
            if (CEncoder2Window* step = mManager->getEncoder2Window(mStart))
                step->subscribe(this, false);
    }
    return true;
}

} // namespace UMS

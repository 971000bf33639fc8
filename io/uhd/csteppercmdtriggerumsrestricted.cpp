/*
 * Fires a command's trigger when the axis drive reports that it is inside a named position window.
 * Messages update the window state, waitForTrigger fires at once or keeps the callback for a later
 * message, and release or cancel ends the wait. A second window can be set while the first is in
 * use; its state is collected separately and takes over once no command waits or runs.
 */
#include "io/uhd/csteppercmdtriggerumsrestricted.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitaloutput.h"
#include "io/uhd/uhdtrace.h"
#include "io/uhdi/isteppercmd.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>

namespace UHD {

namespace {

    // The drive state of a move to a window under way.
    constexpr std::int32_t kDriveMovingToWindow = 1;

    // Limits only the upper end; the callers leave out negative times before they get here.
    std::int32_t clampedWindowTime(std::int32_t timeUs)
    {
        return std::min(timeUs, CStepperCmdTriggerUMSRestricted::kMaxWindowTimeUs);
    }

} // namespace

CStepperCmdTriggerUMSRestricted::CStepperCmdTriggerUMSRestricted(const std::string& windowName, bool sendMinWindowTime)
    : mWindowName(windowName)
    , mSendMinWindowTime(sendMinWindowTime)
{
    registerWindow(mWindowName, mMinWindowTimeUs);
}

void CStepperCmdTriggerUMSRestricted::setWindow(const std::string& windowName)
{
    if (windowName == mWindowName)
        return;
    // At most one window is pending, so a different one set earlier is unregistered first. An
    // empty name just drops it.
    if (!mNextWindowName.empty() && mNextWindowName != windowName)
        unregisterWindow(mNextWindowName);
    if (windowName == mNextWindowName)
        return;
    mNextWindowName = windowName;
    if (mNextWindowName.empty())
        return;
    // These values may still describe an earlier pending window.
    mNextInWindow = false;
    mNextWindowTimeUs = 0;
    registerWindow(mNextWindowName, mMinWindowTimeUs);
}

void CStepperCmdTriggerUMSRestricted::setMinWindowTime(std::uint32_t minWindowTimeUs)
{
    if (minWindowTimeUs == mMinWindowTimeUs)
        return;
    mMinWindowTimeUs = minWindowTimeUs;
    // The larger value is sent so that a command already waiting keeps the time it asked for.
    sendMinWindowTime(std::max(mMinWindowTimeUs, mRequiredTimeUs));
}

void CStepperCmdTriggerUMSRestricted::cancel()
{
    mRunning = false;
    mWaitingCB = nullptr;
    // Undoes the request of waitForTrigger while mWindowName still names the window it was sent
    // for. With a minimum of 500 us, a command of 900 us sends 500 back; one of 400 us had sent
    // nothing.
    if (mRequiredTimeUs != 0) {
        if (mRequiredTimeUs > mMinWindowTimeUs)
            sendMinWindowTime(mMinWindowTimeUs);
        mRequiredTimeUs = 0;
    }
    if (!mNextWindowName.empty()) {
        unregisterWindow(mWindowName);
        mWindowName = mNextWindowName;
        // Messages for the next window were noted while the old one was in use, so isReady is
        // right without waiting for another.
        mInWindow = mNextInWindow;
        mWindowTimeUs = mNextWindowTimeUs;
        mNextWindowName.clear();
    }
}

void CStepperCmdTriggerUMSRestricted::release(UHDI::IStepperCmd*)
{
    // Must come before cancel, which clears mRunning and may replace the window name.
    if (!mInWindow && mRunning && !mQuiet && getTraceArea().isEnabled(TCSI::eTraceError))
        traceText(TCSI::eTraceError,
            "Stepper used " + std::to_string(usSinceFired()) + " us and finished out of Window: " + mWindowName);
    mWaitingCB = nullptr;
    if (mProbeOutput != nullptr && mRunning)
        mProbeOutput->setValue(0);
    cancel();
}

bool CStepperCmdTriggerUMSRestricted::isReady() const
{
    // During a move to a window the last message can still describe the place being left, so being
    // in the window is not enough.
    return mInWindow && UMSI::CMsgUMSDriveState::getLastDriveState() != kDriveMovingToWindow;
}

void CStepperCmdTriggerUMSRestricted::waitForTrigger(UHDI::IStepperCmd* command, UHDI::IStepperCmdTriggerCB* callback)
{
    if (callback == nullptr) {
        OSSI::assertFailed("uhd/csteppercmdtriggerumsrestricted", 273);
        return;
    }
    mQuiet = command != nullptr && command->isQuiet();
    const std::int32_t required = command != nullptr ? command->getCalculatedTime() : 0;
    // Zero means that no extra time is requested; negative times are treated the same way.
    mRequiredTimeUs = required > 0 ? static_cast<std::uint32_t>(required) : 0;
    if (mRequiredTimeUs != 0 && mRequiredTimeUs > mMinWindowTimeUs)
        sendMinWindowTime(mRequiredTimeUs);
    if (isReady()) {
        // The callback is not stored on this path, so a later entry into the window does not fire
        // it again.
        fire(*callback);
        return;
    }
    mWaitingCB = callback;
}

void CStepperCmdTriggerUMSRestricted::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (!mNextWindowName.empty() && message.getWindowName() == mNextWindowName) {
        // A command in progress keeps its window, and the news about the next one is only noted.
        // Otherwise the switch happens now and the same message is handled below as one for the
        // current window.
        if (mWaitingCB != nullptr || mRunning) {
            mNextInWindow = message.mInWindow;
            if (message.mWindowTimeUs >= 0)
                mNextWindowTimeUs = clampedWindowTime(message.mWindowTimeUs);
        } else {
            unregisterWindow(mWindowName);
            mWindowName = mNextWindowName;
            mNextWindowName.clear();
        }
    }
    if (message.getWindowName() != mWindowName)
        return;
    // A negative time leaves the last known one in place.
    if (message.mWindowTimeUs >= 0)
        mWindowTimeUs = clampedWindowTime(message.mWindowTimeUs);
    mInWindow = message.mInWindow;
    if (mInWindow) {
        // The callback stays: a later entry while the command runs fires it again.
        if (mWaitingCB != nullptr)
            fire(*mWaitingCB);
        return;
    }
    // Without a stored callback, as after firing at once, the command counts as unfinished.
    if (mRunning && (mWaitingCB == nullptr || !mWaitingCB->isFinished()) && !mQuiet
        && getTraceArea().isEnabled(TCSI::eTraceError))
        traceText(TCSI::eTraceError,
            "Stepper is still moving since " + std::to_string(usSinceFired()) + "(" + std::to_string(mRequiredTimeUs)
                + ")us BUT window has been left! Window: " + message.getWindowName());
}

void CStepperCmdTriggerUMSRestricted::sendMinWindowTime(std::uint32_t timeUs)
{
    if (mSendMinWindowTime)
        CMsgUMSPositionWindowReachedReceiver::setMinWindowTime(mWindowName, timeUs);
}

void CStepperCmdTriggerUMSRestricted::fire(UHDI::IStepperCmdTriggerCB& callback)
{
    // Flag and stamp are set before the callback, so that whatever it leads to already sees the
    // command as fired.
    mRunning = true;
    OSSI::readHighResCounter(mFiredStamp);
    if (mProbeOutput != nullptr)
        mProbeOutput->setValue(1);
    callback.onTriggered();
}

std::int32_t CStepperCmdTriggerUMSRestricted::usSinceFired() const
{
    std::uint64_t now = 0;
    OSSI::readHighResCounter(now);
    return OSSI::getCounterDifferenceUs(mFiredStamp, now);
}

} // namespace UHD

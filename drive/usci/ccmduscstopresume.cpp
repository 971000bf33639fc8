/*
 * Stops the shaft needle-up or resumes it after a soft stop, then waits for the matching callback.
 * Both callbacks are borrowed first and handed back through restoreCallbacks on every way out.
 */
#include "drive/usci/ccmduscstopresume.h"

#include "drive/usci/cusccmdsupport.h"
#include "drive/usci/iuppershaftcontrol.h"

namespace USCI {

namespace {
    constexpr std::int32_t kResume = -1;
    constexpr std::int32_t kStop = 0;
    constexpr std::int32_t kSoftStop = 1;
} // namespace

// Detached from the state channel until a timed wait begins.
CCmdUSCStopResume::CCmdUSCStopResume() { detachFromChannel(); }

void CCmdUSCStopResume::doExecute()
{
    IUpperShaftControl* control = findControl(*this);
    if (control == nullptr) {
        notifyFailed();
        return;
    }
    mSavedStarted = control->resetStartedCB(nullptr);
    mSavedStopped = control->resetStoppedCB(nullptr);
    if (mSoftStop == kResume) {
        // Read before resumeSoftStop, which may change the state. The resume is requested even if
        // the last stop was not soft, but the command then fails.
        const bool resumable = CMsgUSCState::getLastSoftStop();
        if (resumable)
            control->setStartedCB(this);
        control->resumeSoftStop();
        if (!resumable) {
            restoreCallbacks();
            notifyFailed();
            return;
        }
    } else {
        control->setStoppedCB(this);
        control->stopNeedleUp(mSoftStop == kSoftStop);
    }
    // The control may have called back inside the request and ended the command; attaching or
    // starting a timeout now would outlive it.
    if (!isRunning())
        return;
    if (mTimeoutMs > 0) {
        attachToChannel();
        startTimeout(mTimeoutMs);
    } else if (mTimeoutMs == 0) {
        restoreCallbacks();
        notifyFailed();
    }
}

void CCmdUSCStopResume::restoreCallbacks()
{
    if (IUpperShaftControl* control = findControl(*this)) {
        if (control->resetStartedCB(this) == this)
            control->setStartedCB(mSavedStarted);
        if (control->resetStoppedCB(this) == this)
            control->setStoppedCB(mSavedStopped);
    }
    mSavedStarted = nullptr;
    mSavedStopped = nullptr;
}

// Callbacks and channel are given up before the result is notified, so nothing more reaches a
// finished command.
void CCmdUSCStopResume::end(bool successful)
{
    restoreCallbacks();
    detachFromChannel();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUSCStopResume::onStarted()
{
    if (isRunning() && mSoftStop == kResume)
        end(true);
}

// A soft stop request fails on a hard stop. A plain stop ignores a soft one and keeps waiting, and
// a resume fails on either.
void CCmdUSCStopResume::onStopped(bool softStop)
{
    if (!isRunning())
        return;
    if (mSoftStop == kSoftStop)
        end(softStop);
    else if (mSoftStop == kResume)
        end(false);
    else if (mSoftStop == kStop && !softStop)
        end(true);
}

void CCmdUSCStopResume::onMessage(const CMsgUSCState& message)
{
    // A state without SoftStop means there is no soft stop left to resume.
    if (isRunning() && mSoftStop == kResume && !message.mSoftStop)
        end(false);
}

void CCmdUSCStopResume::onTimeout() { end(false); }

void CCmdUSCStopResume::onCancel()
{
    detachFromChannel();
    restoreCallbacks();
}

} // namespace USCI

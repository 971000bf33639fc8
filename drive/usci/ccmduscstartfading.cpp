/*
 * Borrows the control's started callback, starts fading and ends on the first of start, stop,
 * timeout or cancel, returning the callback each time.
 */
#include "drive/usci/ccmduscstartfading.h"

#include "drive/usci/cusccmdsupport.h"
#include "drive/usci/iuppershaftcontrol.h"

namespace USCI {

void CCmdUSCStartFading::doExecute()
{
    IUpperShaftControl* control = findControl(*this);
    if (control == nullptr) {
        notifyFailed();
        return;
    }
    // Null changes nothing and answers the callback held now.
    mSavedStarted = control->resetStartedCB(nullptr);
    // Set before startFading, because the control may report the start within that call.
    control->setStartedCB(this);
    control->startFading();
    // Already ended by such a report: no timeout may be started.
    if (!isRunning())
        return;
    if (mTimeoutMs > 0) {
        startTimeout(mTimeoutMs);
    } else if (mTimeoutMs == 0) {
        restoreCallbacks();
        notifyFailed();
    }
}

void CCmdUSCStartFading::restoreCallbacks()
{
    IUpperShaftControl* control = findControl(*this);
    // Only a callback still held by this command is replaced; one set meanwhile by someone else
    // stays.
    if (control != nullptr && control->resetStartedCB(this) == this)
        control->setStartedCB(mSavedStarted);
    mSavedStarted = nullptr;
}

void CCmdUSCStartFading::onStarted()
{
    if (!isRunning())
        return;
    restoreCallbacks();
    notifySuccessful();
}

void CCmdUSCStartFading::onStopped(bool)
{
    if (!isRunning())
        return;
    restoreCallbacks();
    notifyFailed();
}

void CCmdUSCStartFading::onTimeout()
{
    restoreCallbacks();
    notifyFailed();
}

void CCmdUSCStartFading::onCancel() { restoreCallbacks(); }

} // namespace USCI

/*
 * Resolves MaxSpeed to a number and sends it as the window's limit, ending the command in the same
 * call. The registration for the window is separate: prepare makes it and leaveWindow withdraws
 * it, so a command that has ended still holds the window.
 */
#include "drive/umsi/ccmdumspositionsetmaxspeed.h"

#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace UMSI {

CCmdUMSPositionSetMaxSpeed::~CCmdUMSPositionSetMaxSpeed() { leaveWindow(); }

void CCmdUMSPositionSetMaxSpeed::prepare()
{
    leaveWindow();
    if (!mWindow)
        mWindow = std::make_unique<CWindowReceiver>();
    // Copied because mWindowName is public and may change, while the unregistering needs the name
    // that was registered.
    mRegistered = mWindowName;
    mWindow->registerWindow(mRegistered, 0);
}

void CCmdUMSPositionSetMaxSpeed::leaveWindow()
{
    if (mWindow && !mRegistered.empty())
        mWindow->unregisterWindow(mRegistered);
    mRegistered.clear();
}

void CCmdUMSPositionSetMaxSpeed::onCancel() { leaveWindow(); }

void CCmdUMSPositionSetMaxSpeed::doExecute()
{
    double speed = 0.0;
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    bool found = variables != nullptr && variables->getVariable(mMaxSpeed, speed);
    if (!found) {
        float number = 0.0f;
        // A leading number is enough: "1200 rpm" reads as 1200.
        found = std::sscanf(mMaxSpeed.c_str(), "%f", &number) == 1;
        speed = number;
    }
    // A NaN reads as a number but names no speed.
    if (found && std::isnan(speed))
        found = false;
    if (!found) {
        trace("MaxSpeed-Variable: " + mMaxSpeed + " not defined!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    if (mPermanent)
        trace("Permanent not Supported in this Version", TCSI::eTraceError);
    // Truncated; a negative speed is none.
    const auto rpm = static_cast<std::uint32_t>(std::clamp(speed, 0.0, 4294967295.0));
    mSender.send(mWindowName, rpm, mUseBrake);
    notifySuccessful();
}

} // namespace UMSI

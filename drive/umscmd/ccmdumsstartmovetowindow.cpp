#include "drive/umscmd/ccmdumsstartmovetowindow.h"

#include "drive/umsi/cumssessioncontext.h"
#include "messaging/cmdi/ccmdsession.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <limits>

namespace UMSCmd {

CCmdUMSStartMoveToWindow::~CCmdUMSStartMoveToWindow() { leaveContext(); }

std::uint32_t CCmdUMSStartMoveToWindow::sliderSpeed(std::int32_t sliderPosition, std::uint32_t speed)
{
    // Wide enough for any slider and speed; a negative result is no speed.
    const std::int64_t value
        = static_cast<std::int64_t>(sliderPosition) * (static_cast<std::int64_t>(speed) - 100) / 100 + 100;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

void CCmdUMSStartMoveToWindow::leaveContext()
{
    if (mContext != nullptr)
        mContext->clearCallback(this);
    mContext = nullptr;
}

void CCmdUMSStartMoveToWindow::doExecute()
{
    std::string windowName = mWindowName;
    std::uint32_t speed = mSpeed;
    if (windowName == kSliderWindow) {
        std::int32_t slider = 0;
        if (!PARI::getIntParameterValue(PARI::ZEL_SSU_SLIDER_POS, slider)) {
            trace("ZEL_SSU_SLIDER_POS has no value", TCSI::eTraceError);
            notifyFailed();
            return;
        }
        windowName.clear();
        speed = sliderSpeed(slider, mSpeed);
    }
    mContext = &UMSI::getSessionContext<UMSI::CUMSCmdContext>(*getSession());
    mContext->setCallback(this);
    mContext->sendMoveToWindow(windowName, mSoftStop, mDirection, mRotations, speed);
    if (mTimeoutMs == 0)
        mTimeoutMs = kShortestTimeoutMs;
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSStartMoveToWindow::onContextResult(std::int32_t state, std::int32_t)
{
    if (!isRunning())
        return;
    leaveContext();
    // Started is enough: the move goes on without the command.
    if (state == 0 || state == 1)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUMSStartMoveToWindow::onTimeout()
{
    leaveContext();
    notifyFailed();
}

} // namespace UMSCmd

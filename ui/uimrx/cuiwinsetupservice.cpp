// The setup window's bindings of the service pages: the update start/stop
// and state models of the sub-application, the timed start of an update
// operation, the clock's set-time models and actions, and the help pages'
// knobs.

#include "ui/uicutil/cuiclock.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <utility>

namespace UIMRX {

namespace {

    // Two turns of a knob run through a help page's whole scroll range.
    constexpr float kHelpDegrees = 720.0F;
    constexpr float kHelpStep = 0.0F;

} // namespace

UIF::CUIFValueModel* CUIWinSetup::bindServiceValue(std::int32_t binding)
{
    switch (binding) {
    case setup::eUpdateStartStop:
        return getUpdateStartStopModel();
    case setup::eUpdateState:
        return getUpdateStateModel();
    default:
        break;
    }
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    if (clock == nullptr)
        return nullptr;
    switch (binding) {
    case setup::eClockHour:
        return clock->getSetTimeHourModel();
    case setup::eClockMinute:
        return clock->getSetTimeMinuteModel();
    case setup::eClockAmPm:
        return clock->getSetTimeAMPMModel();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSetup::bindServiceAction(std::int32_t binding)
{
    if (binding == setup::eClockStartSetTime || binding == setup::eClockSetTime) {
        UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
        if (clock == nullptr)
            return nullptr;
        if (binding == setup::eClockStartSetTime)
            return clock->getStartSetTimeAction();
        return clock->getSetTimeAction();
    }
    if (binding == setup::eHelpKnobs) {
        mHelpKnobs = new CActionPushScroll(mainEncoderMap(), kHelpDegrees, kHelpStep, kHelpDegrees, kHelpStep);
        return mHelpKnobs;
    }
    if (binding == setup::eHelpKnobsOff) {
        return popHelpKnobs(mHelpKnobs, mainEncoderMap());
    }
    if (binding != setup::eStartUpdate)
        return nullptr;
    // A start: the start/stop model sends the start command on any value
    // but 0.
    UIF::CUIFValueModel* startStop = getUpdateStartStopModel();
    return startStop != nullptr ? new UIF::CUIFActionSelectValue(startStop, 1.0F) : nullptr;
}

} // namespace UIMRX

#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMReactive.h"

namespace UMS {

class CDrive;
class CSpeedRamp;
class CBrakePWM;
class CHammerObserver;
class CBlockingController;
class CExceptionConsumer;
class CCurrentObserver;

// The drive's requests to itself, posted to its queue.
class toStartAcc_CDrive_Event : public MMU::CTypedEvent<toStartAcc_CDrive_Event, 31000, 0, CDrive> {
public:
    ZEL_EVENT(toStartAcc_CDrive_Event)
};
class toStartBrake_CDrive_Event : public MMU::CTypedEvent<toStartBrake_CDrive_Event, 31001, 0, CDrive> {
public:
    ZEL_EVENT(toStartBrake_CDrive_Event)
};
class toStartChangeDir_CDrive_Event : public MMU::CTypedEvent<toStartChangeDir_CDrive_Event, 31002, 0, CDrive> {
public:
    ZEL_EVENT(toStartChangeDir_CDrive_Event)
};
class toStartDrive_CDrive_Event : public MMU::CTypedEvent<toStartDrive_CDrive_Event, 31003, 0, CDrive> {
public:
    ZEL_EVENT(toStartDrive_CDrive_Event)
};
class toStartHammer_CDrive_Event : public MMU::CTypedEvent<toStartHammer_CDrive_Event, 31004, 0, CDrive> {
public:
    ZEL_EVENT(toStartHammer_CDrive_Event)
};
class toStopDrive_CDrive_Event : public MMU::CTypedEvent<toStopDrive_CDrive_Event, 31005, 0, CDrive> {
public:
    ZEL_EVENT(toStopDrive_CDrive_Event)
};
class toStopHammer_CDrive_Event : public MMU::CTypedEvent<toStopHammer_CDrive_Event, 31006, 0, CDrive> {
public:
    ZEL_EVENT(toStopHammer_CDrive_Event)
};
// The tick of the drive's cyclic timer, taken at once.
class toTimer_CDrive_Event : public MMU::CTypedEvent<toTimer_CDrive_Event, 31007, 0, CDrive> {
public:
    ZEL_EVENT(toTimer_CDrive_Event)
};

// The speed ramp's events, taken at once.
class toStartRamp_CSpeedRamp_Event : public MMU::CTypedEvent<toStartRamp_CSpeedRamp_Event, 31000, 0, CSpeedRamp> {
public:
    ZEL_EVENT(toStartRamp_CSpeedRamp_Event)
};
class toStopRamp_CSpeedRamp_Event : public MMU::CTypedEvent<toStopRamp_CSpeedRamp_Event, 31001, 0, CSpeedRamp> {
public:
    ZEL_EVENT(toStopRamp_CSpeedRamp_Event)
};
class toTimer_CSpeedRamp_Event : public MMU::CTypedEvent<toTimer_CSpeedRamp_Event, 31002, 0, CSpeedRamp> {
public:
    ZEL_EVENT(toTimer_CSpeedRamp_Event)
};

// The brake PWM's events, taken at once.
class toStartBrake_CBrakePWM_Event : public MMU::CTypedEvent<toStartBrake_CBrakePWM_Event, 31000, 0, CBrakePWM> {
public:
    ZEL_EVENT(toStartBrake_CBrakePWM_Event)
};
class toStopBrake_CBrakePWM_Event : public MMU::CTypedEvent<toStopBrake_CBrakePWM_Event, 31001, 0, CBrakePWM> {
public:
    ZEL_EVENT(toStopBrake_CBrakePWM_Event)
};
class toTimer_CBrakePWM_Event : public MMU::CTypedEvent<toTimer_CBrakePWM_Event, 31002, 0, CBrakePWM> {
public:
    ZEL_EVENT(toTimer_CBrakePWM_Event)
};

// The hammer observer's events, taken at once.
class toForbid_CHammerObserver_Event
    : public MMU::CTypedEvent<toForbid_CHammerObserver_Event, 31000, 0, CHammerObserver> {
public:
    ZEL_EVENT(toForbid_CHammerObserver_Event)
};
class toPermid_CHammerObserver_Event
    : public MMU::CTypedEvent<toPermid_CHammerObserver_Event, 31001, 0, CHammerObserver> {
public:
    ZEL_EVENT(toPermid_CHammerObserver_Event)
};
class toStartObserve_CHammerObserver_Event
    : public MMU::CTypedEvent<toStartObserve_CHammerObserver_Event, 31002, 0, CHammerObserver> {
public:
    ZEL_EVENT(toStartObserve_CHammerObserver_Event)
};
class toStopObserve_CHammerObserver_Event
    : public MMU::CTypedEvent<toStopObserve_CHammerObserver_Event, 31003, 0, CHammerObserver> {
public:
    ZEL_EVENT(toStopObserve_CHammerObserver_Event)
};
class toTimer_CHammerObserver_Event
    : public MMU::CTypedEvent<toTimer_CHammerObserver_Event, 31004, 0, CHammerObserver> {
public:
    ZEL_EVENT(toTimer_CHammerObserver_Event)
};
class toWindowEnter_CHammerObserver_Event
    : public MMU::CTypedEvent<toWindowEnter_CHammerObserver_Event, 31005, 0, CHammerObserver> {
public:
    ZEL_EVENT(toWindowEnter_CHammerObserver_Event)
};
class toWindowLeave_CHammerObserver_Event
    : public MMU::CTypedEvent<toWindowLeave_CHammerObserver_Event, 31006, 0, CHammerObserver> {
public:
    ZEL_EVENT(toWindowLeave_CHammerObserver_Event)
};

class CMinTimeManager;

// The minimum-time manager's events, posted to its queue.
class toWantStart_CMinTimeManager_Event
    : public MMU::CTypedEvent<toWantStart_CMinTimeManager_Event, 31000, 0, CMinTimeManager> {
public:
    ZEL_EVENT(toWantStart_CMinTimeManager_Event)
};
class toCancelStart_CMinTimeManager_Event
    : public MMU::CTypedEvent<toCancelStart_CMinTimeManager_Event, 31001, 0, CMinTimeManager> {
public:
    ZEL_EVENT(toCancelStart_CMinTimeManager_Event)
};
// A window with a minimum time was entered while the start waits.
class toNewWindow_CMinTimeManager_Event
    : public MMU::CTypedEvent<toNewWindow_CMinTimeManager_Event, 31002, 0, CMinTimeManager> {
public:
    ZEL_EVENT(toNewWindow_CMinTimeManager_Event)
    explicit toNewWindow_CMinTimeManager_Event(std::int32_t ms)
        : mMs(ms)
    {
    }
    std::int32_t mMs;
};
// The temporary stop's events, posted to its queue.
class toWindowReached_CTempStopControl_Event
    : public MMU::CTypedEvent<toWindowReached_CTempStopControl_Event, 31003, 0, CMinTimeManager> {
public:
    ZEL_EVENT(toWindowReached_CTempStopControl_Event)
};
class toTimeOut_CTempStopControl_Event
    : public MMU::CTypedEvent<toTimeOut_CTempStopControl_Event, 31004, 0, CMinTimeManager> {
public:
    ZEL_EVENT(toTimeOut_CTempStopControl_Event)
};

class CPositionController;

// The position controller's events, posted to its queue.
class toConfirmStart_CPositionController_Event
    : public MMU::CTypedEvent<toConfirmStart_CPositionController_Event, 31000, 0, CPositionController> {
public:
    ZEL_EVENT(toConfirmStart_CPositionController_Event)
};
class toDenyStart_CPositionController_Event
    : public MMU::CTypedEvent<toDenyStart_CPositionController_Event, 31001, 0, CPositionController> {
public:
    ZEL_EVENT(toDenyStart_CPositionController_Event)
};
class toExceptionStart_CPositionController_Event
    : public MMU::CTypedEvent<toExceptionStart_CPositionController_Event, 31002, 0, CPositionController> {
public:
    ZEL_EVENT(toExceptionStart_CPositionController_Event)
};
class toExceptionStop_CPositionController_Event
    : public MMU::CTypedEvent<toExceptionStop_CPositionController_Event, 31003, 0, CPositionController> {
public:
    ZEL_EVENT(toExceptionStop_CPositionController_Event)
};
class toStartAccept_CPositionController_Event
    : public MMU::CTypedEvent<toStartAccept_CPositionController_Event, 31004, 0, CPositionController> {
public:
    ZEL_EVENT(toStartAccept_CPositionController_Event)
};
class toStartRefuse_CPositionController_Event
    : public MMU::CTypedEvent<toStartRefuse_CPositionController_Event, 31005, 0, CPositionController> {
public:
    ZEL_EVENT(toStartRefuse_CPositionController_Event)
};
class toUMSreceivedNewCommand_CPositionController_Event
    : public MMU::CTypedEvent<toUMSreceivedNewCommand_CPositionController_Event, 31006, 0, CPositionController> {
public:
    ZEL_EVENT(toUMSreceivedNewCommand_CPositionController_Event)
};
class toUMSwindowReached_CPositionController_Event
    : public MMU::CTypedEvent<toUMSwindowReached_CPositionController_Event, 31007, 0, CPositionController> {
public:
    ZEL_EVENT(toUMSwindowReached_CPositionController_Event)
};

// The blocking watch's requests to itself, posted to its queue.
class toStartMeasure_CBlockingController_Event
    : public MMU::CTypedEvent<toStartMeasure_CBlockingController_Event, 31000, 0, CBlockingController> {
public:
    ZEL_EVENT(toStartMeasure_CBlockingController_Event)
};
class toStopMeasure_CBlockingController_Event
    : public MMU::CTypedEvent<toStopMeasure_CBlockingController_Event, 31001, 0, CBlockingController> {
public:
    ZEL_EVENT(toStopMeasure_CBlockingController_Event)
};

// The exception consumer's events, posted to its queue.
class toActivate_CExceptionConsumer_Event
    : public MMU::CTypedEvent<toActivate_CExceptionConsumer_Event, 31000, 0, CExceptionConsumer> {
public:
    ZEL_EVENT(toActivate_CExceptionConsumer_Event)
};
class toDeactivate_CExceptionConsumer_Event
    : public MMU::CTypedEvent<toDeactivate_CExceptionConsumer_Event, 31001, 0, CExceptionConsumer> {
public:
    ZEL_EVENT(toDeactivate_CExceptionConsumer_Event)
};
class toStartException_CExceptionConsumer_Event
    : public MMU::CTypedEvent<toStartException_CExceptionConsumer_Event, 31002, 0, CExceptionConsumer> {
public:
    ZEL_EVENT(toStartException_CExceptionConsumer_Event)
};
class toStopException_CExceptionConsumer_Event
    : public MMU::CTypedEvent<toStopException_CExceptionConsumer_Event, 31003, 0, CExceptionConsumer> {
public:
    ZEL_EVENT(toStopException_CExceptionConsumer_Event)
};

// The current observer's events, posted to its queue after each sample.
class toCurrentOk_CCurrentObserver_Event
    : public MMU::CTypedEvent<toCurrentOk_CCurrentObserver_Event, 31000, 0, CCurrentObserver> {
public:
    ZEL_EVENT(toCurrentOk_CCurrentObserver_Event)
};
class toOverCurrent_CCurrentObserver_Event
    : public MMU::CTypedEvent<toOverCurrent_CCurrentObserver_Event, 31001, 0, CCurrentObserver> {
public:
    ZEL_EVENT(toOverCurrent_CCurrentObserver_Event)
};
class toStartDrive_CCurrentObserver_Event
    : public MMU::CTypedEvent<toStartDrive_CCurrentObserver_Event, 31002, 0, CCurrentObserver> {
public:
    ZEL_EVENT(toStartDrive_CCurrentObserver_Event)
};

// Posts an event to a chart's own queue; before the chart runs it has
// nothing to change and goes.
inline void postToChart(OMReactive& chart, OMEvent* ev)
{
    if (!chart.isBehaviorStarted()) {
        delete ev;
        return;
    }
    const bool posted = chart.gen(ev);
    ZEL_ASSERT(posted);
}

} // namespace UMS

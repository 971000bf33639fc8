/*
 * Turns a duty into brake pulses with a state chart that runs on a 10 ms timer. startBrake stores
 * the on-ticks and enters Braking, which starts the timer below full duty; the ticks then switch
 * between BrakeOn and BrakeOff, which share one counter. BrakeOn sets the output and reports the
 * brake time, and its exit action releases the brake both for a pause and for a stop.
 */
#include "drive/ums/cbrakepwm.h"

#include "drive/ums/cbrakeobserver.h"
#include "drive/ums/umsevents.h"
#include "io/iopi/idigitaloutput.h"
#include "oxf/OMChart.h"

namespace UMS {

// ROOT { NotBraking (initial), Braking { BrakeOn (initial), BrakeOff } }
struct CBrakePWM::Chart : OMChart<CBrakePWM, Chart> {
    using OMChart::OMChart;

    class CBrakePWM_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CBrakePWM_NotBraking : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartBrake_CBrakePWM_Event::kId)
                return go(chart().braking);
            return OMTakeResult::NotConsumed;
        }
    };

    class CBrakePWM_Braking : public Composite {
    public:
        using Composite::Composite;
        // From 10 on-ticks on no timer runs: the brake stays on.
        void entryAction() override
        {
            if (o().mOnTicks < kPeriod)
                o().startTimerCyclic(kTickMs);
        }
        void exitAction() override
        {
            if (o().mOnTicks < kPeriod)
                o().stopTimer();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopBrake_CBrakePWM_Event::kId)
                return go(chart().notBraking);
            // Consumed without a transition, so the running phase keeps its counter.
            if (ev.getId() == toStartBrake_CBrakePWM_Event::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CBrakePWM_BrakeOn : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().setOutput(1);
            o().mTickCounter = o().mOnTicks;
        }
        void exitAction() override { o().setOutput(0); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toTimer_CBrakePWM_Event::kId)
                return OMTakeResult::NotConsumed;
            // The tick closes 10 ms of braking, so it is counted before the phase is decided on,
            // the last tick of the phase included.
            if (o().mObserver != nullptr)
                o().mObserver->addBrakeTime(static_cast<std::int32_t>(kTickMs));
            // The tick that finds 0 ends the phase, which therefore lasts one tick longer than its
            // count: 3 gives 4 ticks on.
            if (o().mTickCounter > 0) {
                --o().mTickCounter;
                return OMTakeResult::Consumed;
            }
            return go(chart().brakeOff);
        }
    };

    class CBrakePWM_BrakeOff : public Leaf {
    public:
        using Leaf::Leaf;
        // A duty of 30 counts from 7 here and stays off for 8 ticks, so a whole cycle takes 12.
        void entryAction() override { o().mTickCounter = kPeriod - o().mOnTicks; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toTimer_CBrakePWM_Event::kId)
                return OMTakeResult::NotConsumed;
            if (o().mTickCounter > 0) {
                --o().mTickCounter;
                return OMTakeResult::Consumed;
            }
            return go(chart().brakeOn);
        }
    };

    // Parents are declared before their children, since each state is handed its parent when it is
    // constructed.
    CBrakePWM_ROOT root { *this };
    CBrakePWM_NotBraking notBraking { *this, root, OMInitial };
    CBrakePWM_Braking braking { *this, root };
    CBrakePWM_BrakeOn brakeOn { *this, braking, OMInitial };
    CBrakePWM_BrakeOff brakeOff { *this, braking };
};

CBrakePWM::CBrakePWM(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CBrakePWM::~CBrakePWM() = default;

void CBrakePWM::setBrake(IOPI::IDigitalOutput* brake, CBrakeObserver* observer)
{
    // Neither pointer is owned; both objects must live as long as the chart can still use them.
    mBrake = brake;
    mObserver = observer;
}

void CBrakePWM::startBrake(std::int32_t dutyPercent)
{
    // Stored before the event is dispatched, because the entry actions read it. The division drops
    // the remainder: 35 gives 3, and 5 gives 0, which still means one tick on.
    mOnTicks = dutyPercent / 10;
    toStartBrake_CBrakePWM_Event ev;
    dispatchNow(ev);
}

void CBrakePWM::stopBrake()
{
    toStopBrake_CBrakePWM_Event ev;
    dispatchNow(ev);
}

void CBrakePWM::onMessage(const MSGI::CMsgTimer&)
{
    toTimer_CBrakePWM_Event ev;
    dispatchNow(ev);
}

void CBrakePWM::setOutput(std::int32_t value)
{
    if (mBrake != nullptr)
        mBrake->setValue(value);
}

} // namespace UMS

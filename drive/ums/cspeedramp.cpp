/*
 * Moves the motor speed towards a target in equal steps, driven by a small state chart.
 * startRamp() stores the ramp's values and dispatches an event; from init the first step runs
 * within that call, and the cyclic timer supplies the later ones. Both states use rampStep(),
 * whose result decides whether the chart goes on or returns to init. The running flag follows the
 * entry and exit of init.
 */
#include "drive/ums/cspeedramp.h"

#include "drive/ums/cdrive.h"
#include "drive/ums/umsevents.h"
#include "oxf/OMChart.h"

#include <algorithm>

namespace UMS {

// ROOT { init (initial), accelerate }
struct CSpeedRamp::Chart : OMChart<CSpeedRamp, Chart> {
    using OMChart::OMChart;

    class CSpeedRamp_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSpeedRamp_init : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().mRunning = false; }
        void exitAction() override { o().mRunning = true; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartRamp_CSpeedRamp_Event::kId) {
                // A ramp finished by its first step never leaves init, so no timer starts and
                // mRunning stays false.
                if (!o().rampStep())
                    return go(chart().accelerate, [this] { o().startTimerCyclic(kTimerPeriodMs); });
                return OMTakeResult::Consumed;
            }
            // A stop or a tick that arrives while no ramp runs is taken here without effect.
            if (ev.getId() == toStopRamp_CSpeedRamp_Event::kId || ev.getId() == toTimer_CSpeedRamp_Event::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CSpeedRamp_accelerate : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toTimer_CSpeedRamp_Event::kId) {
                if (o().rampStep())
                    return go(chart().init, [this] { o().stopTimer(); });
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == toStopRamp_CSpeedRamp_Event::kId)
                return go(chart().init, [this] { o().stopTimer(); });
            // Re-aimed already: the next tick steps towards the new target.
            if (ev.getId() == toStartRamp_CSpeedRamp_Event::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    // The root comes first, since both leaves are constructed with a reference to it.
    CSpeedRamp_ROOT root { *this };
    CSpeedRamp_init init { *this, root, OMInitial };
    CSpeedRamp_accelerate accelerate { *this, root };
};

CSpeedRamp::CSpeedRamp(CDrive& drive, OMThread* thread)
    : OMReactive(thread)
    , mDrive(drive)
{
    mChart.make(*this);
}

CSpeedRamp::~CSpeedRamp() = default;

void CSpeedRamp::startRamp(std::int32_t start, std::int32_t target, std::int32_t step)
{
    if (target < kMinimumSpeed && start < kMinimumSpeed) {
        // A negative target becomes 0 before the cast, which would otherwise turn it into a huge
        // speed. Start 50 and target 80 apply 80 at once, without a ramp.
        mDrive.applySpeed(static_cast<std::uint32_t>(std::max(target, 0)));
        return;
    }
    mStart = std::max(start, kMinimumSpeed);
    mCurrent = mStart;
    // The step must be greater than zero: a ramp ends only by moving onto or past its target.
    mStep = step;
    mTarget = target < kMinimumSpeed ? 0 : target;
    toStartRamp_CSpeedRamp_Event ev;
    // The chart handles the event within this call, so the fields above must be set before it.
    dispatchNow(ev);
}

void CSpeedRamp::stopRamp()
{
    toStopRamp_CSpeedRamp_Event ev;
    dispatchNow(ev);
}

bool CSpeedRamp::getCurrentSpeed(std::int32_t& speed) const
{
    if (!mRunning)
        return false;
    speed = mCurrent;
    return true;
}

void CSpeedRamp::onMessage(const MSGI::CMsgTimer&)
{
    toTimer_CSpeedRamp_Event ev;
    dispatchNow(ev);
}

bool CSpeedRamp::rampStep()
{
    bool done = true;
    // The start, not the current speed, tells the way. From 300 to 0 in steps of 80 the drive gets
    // 220, 140, 60 and then 0, because the overshoot to -20 is replaced by the target. An equal
    // start and target is done at once.
    if (mStart < mTarget) {
        mCurrent += mStep;
        done = mCurrent >= mTarget;
    } else if (mStart > mTarget) {
        mCurrent -= mStep;
        done = mCurrent <= mTarget;
    }
    if (done)
        mCurrent = mTarget;
    mDrive.applySpeed(static_cast<std::uint32_t>(std::max(mCurrent, 0)));
    return done;
}

} // namespace UMS

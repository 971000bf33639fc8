/*
 * Handlers turn drive, window and timer messages into events on the object's own queue, and a
 * state chart decides which of them lead to a counter reading. Each reading goes through
 * readDelta, which moves mLastCount on, so a count is sent or traced once and is then spent. The
 * expected order is setRelations, resolve, then initialize, which starts the chart and takes the
 * first baseline. Switching the measurement on or off runs beside the chart and changes no state
 * in it.
 */
#include "thread/lmsfum/clengthmeasurementsystem.h"

#include "frame/mmu/ctypedevent.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/lmsfum/clmsfumconfiguration.h"
#include "thread/lmsfum/csensitivityadjust.h"
#include "thread/lmsfum/lmsfumtrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <string>

namespace LMSFum {

namespace {

    template <class Derived, OMEventId Id>
    using CEvent = MMU::CTypedEvent<Derived, Id, 0, CLengthMeasurementSystem>;

    class toLMSOnReadPosition_CLengthMeasurementSystem_Event
        : public CEvent<toLMSOnReadPosition_CLengthMeasurementSystem_Event, 31000> {
    public:
        ZEL_EVENT(toLMSOnReadPosition_CLengthMeasurementSystem_Event)
    };
    class toLmsDriveStarted_CLengthMeasurementSystem_Event
        : public CEvent<toLmsDriveStarted_CLengthMeasurementSystem_Event, 31001> {
    public:
        ZEL_EVENT(toLmsDriveStarted_CLengthMeasurementSystem_Event)
    };
    class toLmsDriveStopped_CLengthMeasurementSystem_Event
        : public CEvent<toLmsDriveStopped_CLengthMeasurementSystem_Event, 31002> {
    public:
        ZEL_EVENT(toLmsDriveStopped_CLengthMeasurementSystem_Event)
    };
    class toTimer_CLengthMeasurementSystem_Event : public CEvent<toTimer_CLengthMeasurementSystem_Event, 31003> {
    public:
        ZEL_EVENT(toTimer_CLengthMeasurementSystem_Event)
    };

    using evReadPosition = toLMSOnReadPosition_CLengthMeasurementSystem_Event;
    using evDriveStarted = toLmsDriveStarted_CLengthMeasurementSystem_Event;
    using evDriveStopped = toLmsDriveStopped_CLengthMeasurementSystem_Event;
    using evTimer = toTimer_CLengthMeasurementSystem_Event;

} // namespace

// ROOT { Working (initial) { Idle (initial), OnControl { Measuring (initial), waitEnd } } }
struct CLengthMeasurementSystem::Chart : OMChart<CLengthMeasurementSystem, Chart> {
    using OMChart::OMChart;

    class CLengthMeasurementSystem_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CLengthMeasurementSystem_Working : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Runs when the destructor leaves Working, from Idle too, so pulses counted at standstill
        // are sent here instead of waiting to be traced at the next start.
        void exitAction() override { o().sendDelta(); }
    };

    class CLengthMeasurementSystem_Idle : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evDriveStarted::kId)
                return go(chart().onControl);
            return OMTakeResult::NotConsumed;
        }
    };

    // Counts taken while the drive stood still are traced, not reported.
    class CLengthMeasurementSystem_OnControl : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // The reading on entry moves the baseline, so the first window pass reports only what was
        // counted since the start.
        void entryAction() override { o().onControlEntry(); }
        // Reached from waitEnd when its timer fires, as the move to Idle leaves OnControl. Moves
        // between Measuring and waitEnd stay inside it and send nothing.
        void exitAction() override { o().sendDelta(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Both leaves pass this event up, so a window pass during the stop delay is reported
            // as well.
            if (ev.getId() == evReadPosition::kId) {
                o().sendDelta();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CLengthMeasurementSystem_Measuring : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evDriveStopped::kId)
                return go(chart().waitEnd);
            return OMTakeResult::NotConsumed;
        }
    };

    // The last reading waits StopDelayMs after the stop; a restart meanwhile
    // goes on measuring without a stop report.
    class CLengthMeasurementSystem_waitEnd : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // The delay is 0 without a configuration or with a negative value; cast to unsigned, a
            // negative number would become a very long wait.
            const std::int32_t delay = o().mConfiguration != nullptr ? o().mConfiguration->mStopDelayMs : 0;
            o().startTimerOnce(static_cast<std::uint32_t>(std::max<std::int32_t>(delay, 0)));
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The timer is stopped on the way back, since its event could otherwise arrive after a
            // second stop and end that new wait early.
            if (ev.getId() == evDriveStarted::kId)
                return go(chart().measuring, [this] { o().stopTimer(); });
            if (ev.getId() == evTimer::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    CLengthMeasurementSystem_ROOT root { *this };
    CLengthMeasurementSystem_Working working { *this, root, "Working", OMInitial };
    CLengthMeasurementSystem_Idle idle { *this, working, "Idle", OMInitial };
    CLengthMeasurementSystem_OnControl onControl { *this, working, "OnControl" };
    CLengthMeasurementSystem_Measuring measuring { *this, onControl, "Measuring", OMInitial };
    CLengthMeasurementSystem_waitEnd waitEnd { *this, onControl, "waitEnd" };
};

CLengthMeasurementSystem::CLengthMeasurementSystem(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CLengthMeasurementSystem::~CLengthMeasurementSystem()
{
    // Timer and queue are dealt with before the chart is left. The counter input must still exist
    // at this point, because leaving Working reads it.
    stopTimer();
    const auto step = leaveQueue();
    // The end of the machine sends what is left.
    if (mChart->working.isActive())
        mChart->working.exitState();
}

void CLengthMeasurementSystem::setRelations(
    LMSI::ILengthMeasurementSystemMGR* manager, CSensitivityAdjust& adjust, CLMSFumConfiguration& configuration)
{
    mManager = manager;
    mAdjust = &adjust;
    mConfiguration = &configuration;
}

bool CLengthMeasurementSystem::resolve()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
        return false;
    mCounter = IOPI::asDigitalInput(points->getIOPoint(kCounter));
    if (mCounter == nullptr)
        mCounter = IOPI::asDigitalInput(points->getIOPoint(kCounterFallback));
    return mCounter != nullptr;
}

void CLengthMeasurementSystem::initialize(SYMI::CConfirmationTokenPtr token)
{
    // The chart has to run first; when it does not start, the counter, the sensitivities and the
    // registrations stay untouched.
    if (!startBehavior()) {
        if (token)
            token->fail();
        return;
    }
    if (mCounter != nullptr) {
        mCounter->startup();
        mCounter->enable();
        std::int32_t value = 0;
        if (!mCounter->getValue(value))
            ZEL_ASSERT(false);
        // The count found here becomes the baseline, so pulses from before initialisation are not
        // reported.
        mLastCount = value;
        // Both limits belong to the range, hence the + 1: limits 0 and 65535 give 65536 values and
        // a half range of 32768.
        mCounterRange = mCounter->getRangeMax() - mCounter->getRangeMin() + 1;
        mHalfRange = mCounterRange >> 1;
    }
    registerImmediatelyBeforeStart();
    activate(false);
    listenToParameter(PARI::SEW_LENGTH_CONTROL_MODE, true);
}

void CLengthMeasurementSystem::activate(bool on)
{
    if (mAdjust != nullptr && mConfiguration != nullptr) {
        std::int32_t a = mConfiguration->getSensitivityA();
        std::int32_t b = mConfiguration->getSensitivityB();
        // Only the off state adds the correction: with 50 and a largest value of 100, 40 becomes
        // 90 and 60 becomes 100. The inner std::max keeps the upper bound from falling below 0,
        // which std::clamp does not allow.
        if (!on) {
            const std::int32_t k = mConfiguration->mOffset9mmCorrection;
            const std::int32_t m = mAdjust->getMaxValue();
            a = std::clamp(a + k, 0, std::max(m, 0));
            b = std::clamp(b + k, 0, std::max(m, 0));
        }
        mAdjust->setSensitivityA(a);
        mAdjust->setSensitivityB(b);
    }
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_LMS_REQUIRED, new PARI::CVariant(on))));
}

std::int32_t CLengthMeasurementSystem::readDelta()
{
    std::int32_t value = 0;
    // A failed read leaves mLastCount alone, so the next good one covers the whole movement.
    if (mCounter == nullptr || !mCounter->getValue(value)) {
        ZEL_ASSERT(false);
        return 0;
    }
    // d is the downward distance, brought into 1 to range - 1 by the wrap below. Less than half
    // the range is taken as counting down, the rest as counting up the other way round. With a
    // range of 65536, 65530 to 4 gives d = 65526 and so +10, while 4 to 65530 gives d = 10 and so
    // -10. Readings must come before the counter has moved more than half its range, or the
    // direction flips.
    std::int32_t d = mLastCount - value;
    if (d == 0)
        return 0;
    mLastCount = value;
    if (d < 0)
        d += mCounterRange;
    // Exactly half the range counts as up.
    return d < mHalfRange ? -d : mCounterRange - d;
}

void CLengthMeasurementSystem::sendDelta()
{
    // A delta of 0 is sent too, so a window pass without movement still gives a message.
    const std::int32_t delta = readDelta();
    LMSI::CMsgLMSValueChanged::CMsgLMSValueChangedSender::send(delta);
}

void CLengthMeasurementSystem::onControlEntry()
{
    const std::int32_t delta = readDelta();
    if (delta != 0)
        traceInfo("ValueChange since last Stop " + std::to_string(delta));
}

void CLengthMeasurementSystem::post(OMEvent* ev)
{
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CLengthMeasurementSystem::onMessage(const LMSI::CMsgLMSActivate& message)
{
    activate(message.mLenghtMeasurementSystemIsActive);
}

void CLengthMeasurementSystem::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::SEW_LENGTH_CONTROL_MODE)
        return;
    // Only the presence of a value counts, not what it is. With mWindowRegistered, repeated
    // messages of the same kind neither register nor release the window twice.
    const bool set = parameter.hasValue();
    if (set && !mWindowRegistered) {
        registerWindow(kWindow, 0);
        mWindowRegistered = true;
        traceInfo("registerWindow made because SEW_LENGTH_CONTROL_MODE is set.");
    } else if (!set && mWindowRegistered) {
        unregisterWindow(kWindow);
        mWindowRegistered = false;
        traceInfo("registerWindow made because SEW_LENGTH_CONTROL_MODE is NULL.");
    }
}

void CLengthMeasurementSystem::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (message.getWindowName() == kWindow && message.mInWindow)
        post(new evReadPosition);
}

void CLengthMeasurementSystem::onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart&)
{
    // The event is posted before the start is confirmed, so it stands ahead of those from the
    // movement that follows.
    post(new evDriveStarted);
    confirmReadyForStart();
}

void CLengthMeasurementSystem::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    // State 0 alone is taken as a stop. A repeated 0 changes nothing: waitEnd ignores the event
    // and its timer runs on.
    if (message.mState == 0)
        post(new evDriveStopped);
}

void CLengthMeasurementSystem::onMessage(const MSGI::CMsgTimer&) { post(new evTimer); }

const char* CLengthMeasurementSystem::getStateName() const
{
    const Chart& c = *mChart;
    // Only leaves are asked, since Working and OnControl are active together with one of them.
    for (const Chart::NamedLeaf* state : { static_cast<const Chart::NamedLeaf*>(&c.idle),
             static_cast<const Chart::NamedLeaf*>(&c.measuring), static_cast<const Chart::NamedLeaf*>(&c.waitEnd) })
        if (state->isActive())
            return state->mName;
    return "";
}

} // namespace LMSFum

/*
 * Turns the shaft's window messages into the beats of the stitch loop. A message sets the window
 * flag in onWindow() and, when the shaft turns forwards, becomes an event for the state chart,
 * whose transitions call the distributor and the controller. Entering the window gives the
 * relative beat, leaving it the absolute one; the relative beat can be held back until an LMS
 * value arrives or 30 ms pass. Silent mode stops the beats while the flag goes on following the
 * shaft. The receiver must be registered for messages to arrive, and the chart is started by
 * startBehavior().
 */
#include "swc/swc/cswcclockgenerator.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/iswccoorddistributor.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

// Defines one event class per trigger. The ids must differ, because the states tell the events
// apart by id alone.
#define ZEL_SWC_CLOCK_GENERATOR_EVENT(name, id)                                                                        \
    class name##_CSwcClockGenerator_Event                                                                              \
        : public MMU::CTypedEvent<name##_CSwcClockGenerator_Event, id, 0, CSwcClockGenerator> {                        \
    public:                                                                                                            \
        ZEL_EVENT(name##_CSwcClockGenerator_Event)                                                                     \
    };

ZEL_SWC_CLOCK_GENERATOR_EVENT(toEnterAbsoluteCoordsWindowInPositiveDirection, 31001)
ZEL_SWC_CLOCK_GENERATOR_EVENT(toEnterRelativeCoordsWindowInPositiveDirection, 31003)
ZEL_SWC_CLOCK_GENERATOR_EVENT(toEnterSilentMode, 31004)
ZEL_SWC_CLOCK_GENERATOR_EVENT(toExitSilentMode, 31005)
ZEL_SWC_CLOCK_GENERATOR_EVENT(toValueFromLMSReceived, 31006)

#undef ZEL_SWC_CLOCK_GENERATOR_EVENT

namespace {

    constexpr OMEventId kAbsolute = toEnterAbsoluteCoordsWindowInPositiveDirection_CSwcClockGenerator_Event::kId;
    constexpr OMEventId kRelative = toEnterRelativeCoordsWindowInPositiveDirection_CSwcClockGenerator_Event::kId;
    constexpr OMEventId kLmsValue = toValueFromLMSReceived_CSwcClockGenerator_Event::kId;

} // namespace

// ROOT { working (initial) { absoluteCoordsActive (initial), relativeCoordsActive,
//        EnterRelativeCoordsWindowAndWaitingForLmsValue (30 ms), LmsValueReceivedAndWaiting }, silent }
struct CSwcClockGenerator::Chart : OMChart<CSwcClockGenerator, CSwcClockGenerator::Chart> {
    using OMChart::OMChart;

    class CSwcClockGenerator_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Parent of the four beating states. None of them handles the silent mode event, so it is
    // handled here and silence can be entered from each of them.
    class CSwcClockGenerator_working : public Composite {
    public:
        using Composite::Composite;
        // Runs at the first start as well as on the way back from silent mode.
        void entryAction() override { o().mDistributor->resumeTieUpStitches(); }
        // Leaving silent mode resumes in the phase the shaft is in, without
        // a beat.
        void enterDefault() override
        {
            enterState();
            // The flag is up to date even after silence, since onWindow() sets it before it raises
            // an event. Relative is entered here without relativeBeat(), which belongs to the
            // transitions and not to the state's entry.
            if (o().mInWindow)
                chart().relativeCoordsActive.enterDefault();
            else
                chart().absoluteCoordsActive.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Observation of the tie-up stitches is turned off here and on again by the transition
            // out of silent.
            if (ev.getId() == toEnterSilentMode_CSwcClockGenerator_Event::kId)
                return go(chart().silent, [this] { o().mController->observeTieUpStitches(false); });
            return OMTakeResult::NotConsumed;
        }
    };

    // The relative beat is due from here on the next forward entry.
    class CSwcClockGenerator_absoluteCoordsActive : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            traceText(
                TCSI::eTraceInfo, "CSwcClockGenerator::absoluteCoordsActiveEnter() -----> absolute >>>>>>>>>>>>>>>>");
            o().mController->setTestPin2(1);
            // The controller is told on every entry, also at the start and after silence, whereas
            // the distributor is told only on the change from relative to absolute.
            o().mController->notifyEnterAbsoluteCoords();
        }
        void exitAction() override
        {
            traceText(
                TCSI::eTraceInfo, "CSwcClockGenerator::absoluteCoordsActiveExit() -----> absolute <<<<<<<<<<<<<<<<<");
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The value came before the window. The change of state remembers it, so the next
            // forward entry can beat without waiting.
            if (ev.getId() == kLmsValue)
                return go(chart().lmsValueReceivedAndWaiting);
            if (ev.getId() == kRelative) {
                // With mWaitForLms set and no value yet, the beat is put off; otherwise it comes
                // with this transition.
                if (o().mWaitForLms)
                    return go(chart().waitingForLmsValue);
                return go(chart().relativeCoordsActive, [this] { o().relativeBeat(); });
            }
            // Leaving the window forwards again without a relative phase in between gives no
            // second notification.
            if (ev.getId() == kAbsolute)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcClockGenerator_relativeCoordsActive : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            traceText(
                TCSI::eTraceInfo, "CSwcClockGenerator::relativeCoordsActiveEnter() -----> relative >>>>>>>>>>>>>>");
            o().mController->setTestPin2(1);
        }
        void exitAction() override
        {
            traceText(
                TCSI::eTraceInfo, "CSwcClockGenerator::relativeCoordsActiveExit() -----> relative <<<<<<<<<<<<<<");
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == kAbsolute)
                return go(
                    chart().absoluteCoordsActive, [this] { o().mDistributor->toNotifyEnterAbsoluteCoordsWindow(); });
            // A shaft that enters forwards, turns back out and enters forwards again raises the
            // relative event twice, but the second is swallowed here, so the stitch gets one
            // relative beat. An LMS value arriving in this phase is dropped and does not count for
            // the next window.
            if (ev.getId() == kRelative || ev.getId() == kLmsValue)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    // The window was entered before the LMS value came. Both ways on to relative, the value and
    // the timeout, give the beat, so it is late but not lost.
    class CSwcClockGenerator_EnterRelativeCoordsWindowAndWaitingForLmsValue : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            traceText(
                TCSI::eTraceInfo, "CSwcClockGenerator -----> EnterRelativeCoordsWindowAndWaitingForLmsValue entered");
        }
        // Upper limit for the delay of the beat, counted in milliseconds from entering this state.
        unsigned timeoutMs() const override { return 30; }
        OMTakeResult onTimeout() override
        {
            // The stitch loop goes on without the value; the warning is the only trace of its
            // absence.
            return go(chart().relativeCoordsActive, [this] {
                traceText(TCSI::eTraceWarning,
                    "Waiting for LMS-Value failed --> CSwcClockGenerator  State: "
                    "EnterRelativeCoordsWindowAndWaitingForLmsValue");
                o().relativeBeat();
            });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == kLmsValue)
                return go(chart().relativeCoordsActive, [this] { o().relativeBeat(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // The opposite order: the value is there and the window is still to come. There is no timeout,
    // as the wait lasts until the shaft enters the window forwards.
    class CSwcClockGenerator_LmsValueReceivedAndWaiting : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            traceText(TCSI::eTraceInfo, "CSwcClockGenerator -----> LmsValueReceivedAndWaiting entered");
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == kRelative)
                return go(chart().relativeCoordsActive, [this] { o().relativeBeat(); });
            // Further values before the window change nothing; a single beat follows however many
            // arrive.
            if (ev.getId() == kLmsValue)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    // Handles only the exit event, so window events and LMS values cause no beat and are not made
    // up for later.
    class CSwcClockGenerator_silent : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { traceText(TCSI::eTraceInfo, "CSwcClockGenerator =========> silent entered"); }
        void exitAction() override { traceText(TCSI::eTraceInfo, "CSwcClockGenerator =========> silent exited"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toExitSilentMode_CSwcClockGenerator_Event::kId)
                return go(chart().working, [this] {
                    // The distributor's current stitch is set before the tie-up stitches are
                    // observed again. Which phase follows is decided by enterDefault() of working.
                    o().mDistributor->updateCurrentStitch(-1);
                    o().mController->observeTieUpStitches(true);
                });
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are constructed in this order, and each state is given its parent, so a parent has
    // to be declared before its children.
    CSwcClockGenerator_ROOT root { *this };
    CSwcClockGenerator_working working { *this, root, OMInitial };
    CSwcClockGenerator_absoluteCoordsActive absoluteCoordsActive { *this, working, OMInitial };
    CSwcClockGenerator_relativeCoordsActive relativeCoordsActive { *this, working };
    CSwcClockGenerator_EnterRelativeCoordsWindowAndWaitingForLmsValue waitingForLmsValue { *this, working };
    CSwcClockGenerator_LmsValueReceivedAndWaiting lmsValueReceivedAndWaiting { *this, working };
    CSwcClockGenerator_silent silent { *this, root };
};

// Only builds the chart and ties the receiver to this object; the states are entered later, by
// startBehavior().
CSwcClockGenerator::CSwcClockGenerator(
    ISewingController* controller, ISwcCoordDistributor* distributor, OMThread* thread)
    : OMReactive(thread)
    , mController(controller)
    , mDistributor(distributor)
    , mReceiver(*this)
{
    ZEL_ASSERT_AS("swc/cswcclockgenerator", controller != nullptr);
    ZEL_ASSERT_AS("swc/cswcclockgenerator", distributor != nullptr);
    mChart.make(*this);
}

CSwcClockGenerator::~CSwcClockGenerator() = default;

bool CSwcClockGenerator::startBehavior()
{
    // The chart's actions use both pointers without a check, so the behaviour must not start when
    // one of them is null.
    if (mController != nullptr && mDistributor != nullptr && OMReactive::startBehavior())
        return true;
    traceText(TCSI::eTraceWarning, " CSwcClockGenerator::startBehavior() failed !!!");
    return false;
}

// Returns false and leaves the name untouched when there is no controller or no configuration.
bool CSwcClockGenerator::windowName(std::string& name) const
{
    CSwcConfiguration* configuration = mController != nullptr ? mController->getItsCSwcConfiguration() : nullptr;
    if (configuration == nullptr)
        return false;
    name = configuration->MyTriggerPointForRelativeCoordsProcessing();
    return true;
}

void CSwcClockGenerator::registerWindowReceiver()
{
    std::string name;
    if (!windowName(name))
        return;
    mReceiver.registerWindow(name, 0);
}

// The name is read from the configuration again, not remembered from registering. The
// configuration must therefore still name the same window, or the one registered before stays
// registered.
void CSwcClockGenerator::unregisterWindowReceiver()
{
    std::string name;
    if (!windowName(name))
        return;
    mReceiver.unregisterWindow(name);
}

// Keeps the own flag and the distributor's in step; the flag picks the phase when working is
// entered.
void CSwcClockGenerator::setInWindow(bool inWindow)
{
    mInWindow = inWindow;
    if (mDistributor != nullptr)
        mDistributor->setInTriggerWindow(inWindow);
}

void CSwcClockGenerator::CSwcEnterRelativeCoordsWindow::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    mOwner.onWindow(message);
}

void CSwcClockGenerator::onWindow(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Only the registered window is delivered here; a message still queued
    // when it was unregistered is taken as well.
    // In any direction, also the standing shaft's report when the window
    // is registered (direction 0), the flag follows; only forwards beats.
    setInWindow(message.mInWindow);
    // Turning backwards into the window sets the flag to true but raises no event, so the chart
    // stays in its state.
    if (message.mDirection != 1)
        return;
    if (message.mInWindow)
        toEnterRelativeCoordsWindowInPositiveDirection();
    else
        toEnterAbsoluteCoordsWindowInPositiveDirection();
}

// The one place that gives the relative beat, used by the direct transition, by the value ending
// the wait, by the timeout and by the window entry after an early value.
void CSwcClockGenerator::relativeBeat() { mDistributor->toNotifyEnterRelativeCoordsWindow(); }

// The event is a local object, so it has to be dealt with before dispatchNow() returns. The other
// triggers work the same way.
void CSwcClockGenerator::toEnterAbsoluteCoordsWindowInPositiveDirection()
{
    toEnterAbsoluteCoordsWindowInPositiveDirection_CSwcClockGenerator_Event trigger;
    dispatchNow(trigger);
}

void CSwcClockGenerator::toEnterRelativeCoordsWindowInPositiveDirection()
{
    toEnterRelativeCoordsWindowInPositiveDirection_CSwcClockGenerator_Event trigger;
    dispatchNow(trigger);
}

// Has no effect while already silent, so repeated calls turn the observation off once.
void CSwcClockGenerator::toEnterSilentMode()
{
    toEnterSilentMode_CSwcClockGenerator_Event trigger;
    dispatchNow(trigger);
}

// Has no effect outside silent mode, so the current stitch is not set back by a stray call.
void CSwcClockGenerator::toExitSilentMode()
{
    toExitSilentMode_CSwcClockGenerator_Event trigger;
    dispatchNow(trigger);
}

// What the value does depends on the state: it is remembered in absolute, ends the wait in the
// waiting state, and is ignored in the others.
void CSwcClockGenerator::toValueFromLMSReceived()
{
    toValueFromLMSReceived_CSwcClockGenerator_Event trigger;
    dispatchNow(trigger);
}

// These queries read the chart directly. The five states exclude one another, so at most one of
// the queries is true at a time.
bool CSwcClockGenerator::isAbsoluteCoordsActive() const { return mChart->absoluteCoordsActive.isActive(); }
bool CSwcClockGenerator::isRelativeCoordsActive() const { return mChart->relativeCoordsActive.isActive(); }
bool CSwcClockGenerator::isWaitingForLmsValue() const { return mChart->waitingForLmsValue.isActive(); }
bool CSwcClockGenerator::isLmsValueReceivedAndWaiting() const { return mChart->lmsValueReceivedAndWaiting.isActive(); }
bool CSwcClockGenerator::isSilent() const { return mChart->silent.isActive(); }

} // namespace SWC

/*
 * Runs the state chart that notices a stuck shaft and sets a pulser to work on it. Requests from
 * the drive, window messages, forbid messages and timer ticks each become an event and pass
 * through one gate, which drops them until initialisation has started the behaviour. The states
 * keep no data themselves: they work on the observer's timer, last step and pulser, and their
 * entry and exit actions keep pulses and timer in line with the active state. The pulser has to be
 * in place before initialisation, because that is when its outputs are looked up.
 */
#include "drive/ums/chammerobserver.h"

#include "drive/ums/chammerpulsers.h"
#include "drive/ums/umsevents.h"
#include "drive/ums/umsexceptions.h"
#include "drive/ums/umstrace.h"
#include "frame/exmi/exceptions.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/imachineposition.h"
#include "machine/ccvi/cconditionitems.h"
#include "oxf/OMChart.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <cstring>

namespace UMS {

namespace {

    void traceInfo(const char* text)
    {
        TCSI::CTraceArea& area = getHammerObserverArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, text);
    }

} // namespace

// ROOT { deactivated (initial), forbiddenDeactivated, forbiddenObserve,
//        observe { outWindow (initial), Idle (TimeoutMs), Hammer (TimeoutHammerMs), HammerTimeOut } }
struct CHammerObserver::Chart : OMChart<CHammerObserver, Chart> {
    using OMChart::OMChart;

    class CHammerObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CHammerObserver_deactivated : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartObserve_CHammerObserver_Event::kId)
                return go(chart().observe);
            if (ev.getId() == toForbid_CHammerObserver_Event::kId)
                return go(chart().forbiddenDeactivated);
            return OMTakeResult::NotConsumed;
        }
    };

    // Forbidding and observing are remembered separately. A start request that arrives here is not
    // lost: it moves on to forbiddenObserve, and the later permit leads from there straight into
    // observe.
    class CHammerObserver_forbiddenDeactivated : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartObserve_CHammerObserver_Event::kId)
                return go(chart().forbiddenObserve);
            if (ev.getId() == toPermid_CHammerObserver_Event::kId)
                return go(chart().deactivated);
            return OMTakeResult::NotConsumed;
        }
    };

    class CHammerObserver_forbiddenObserve : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopObserve_CHammerObserver_Event::kId)
                return go(chart().forbiddenDeactivated);
            if (ev.getId() == toPermid_CHammerObserver_Event::kId)
                return go(chart().observe);
            return OMTakeResult::NotConsumed;
        }
    };

    // Handles stop and forbid for its four inner states, which leave these events unconsumed so
    // that they arrive here. Leaving this state also runs the exit action of the active inner
    // state, so forbidding in Hammer ends the pulses.
    class CHammerObserver_observe : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            // The window is registered only while observing. Each entry begins in outWindow, so
            // after a permit the next enter message is needed before the step is checked again,
            // even if the shaft never left the window.
            o().registerWindow(kWindowName, 0);
            o().readLastStep();
        }
        void exitAction() override { o().unregisterWindow(kWindowName); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopObserve_CHammerObserver_Event::kId)
                return go(chart().deactivated);
            if (ev.getId() == toForbid_CHammerObserver_Event::kId)
                return go(chart().forbiddenObserve);
            return OMTakeResult::NotConsumed;
        }
    };

    class CHammerObserver_outWindow : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toWindowEnter_CHammerObserver_Event::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    // Ends in outWindow when the shaft leaves the window.
    class CInWindow : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toWindowLeave_CHammerObserver_Event::kId)
                return go(chart().outWindow);
            return OMTakeResult::NotConsumed;
        }
    };

    class CHammerObserver_Idle : public CInWindow {
    public:
        using CInWindow::CInWindow;
        void entryAction() override
        {
            // Takes a fresh reference on entering the window; the step read when observing began
            // may be long out of date. With an old step 0 and a shaft stuck at 7, the first tick
            // would otherwise see movement and detection would come one TimeoutMs later.
            o().readLastStep();
            traceInfo("Enter Idle");
            o().startTimerCyclic(o().mTimeoutMs);
        }
        void exitAction() override
        {
            // Idle and Hammer share the observer's single timer, so it is stopped here before
            // Hammer starts it again with its own period.
            o().stopTimer();
            traceInfo("Leave Idle");
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toTimer_CHammerObserver_Event::kId) {
                // isStuck also stores the step it reads, so it must be called just once per tick.
                // While the shaft moves the state stays as it is and the cyclic timer brings the
                // next check.
                if (o().isStuck())
                    return go(chart().hammer);
                return OMTakeResult::Consumed;
            }
            return CInWindow::handleEvent(ev);
        }
    };

    class CHammerObserver_Hammer : public CInWindow {
    public:
        using CInWindow::CInWindow;
        void entryAction() override
        {
            traceInfo("start Hammer!");
            o().mPulser->startPulse();
            o().startTimerCyclic(o().mTimeoutHammerMs);
        }
        // Runs on every way out: time-out, window left, observing stopped or hammering forbidden.
        // This is the only place in the chart where the pulses are ended.
        void exitAction() override
        {
            traceInfo("stop Hammer!");
            o().mPulser->stopPulse();
            o().stopTimer();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The first tick is already the time-out; the exit action stops the cyclic timer
            // before a second one.
            if (ev.getId() == toTimer_CHammerObserver_Event::kId)
                return go(chart().hammerTimeOut);
            return CInWindow::handleEvent(ev);
        }
    };

    // Entered after Hammer's exit action, so the pulses have ended before the exception is raised.
    // No timer runs here and nothing leads directly back to Hammer; the shaft must leave the
    // window, or observing be stopped or forbidden, first.
    class CHammerObserver_HammerTimeOut : public CInWindow {
    public:
        using CInWindow::CInWindow;
        void entryAction() override { o().raiseBlocked(); }
    };

    // Each state is given its parent by reference, so parents are declared before their children.
    // OMInitial marks the child that is entered by default.
    CHammerObserver_ROOT root { *this };
    CHammerObserver_deactivated deactivated { *this, root, OMInitial };
    CHammerObserver_forbiddenDeactivated forbiddenDeactivated { *this, root };
    CHammerObserver_forbiddenObserve forbiddenObserve { *this, root };
    CHammerObserver_observe observe { *this, root };
    CHammerObserver_outWindow outWindow { *this, observe, OMInitial };
    CHammerObserver_Idle idle { *this, observe };
    CHammerObserver_Hammer hammer { *this, observe };
    CHammerObserver_HammerTimeOut hammerTimeOut { *this, observe };
};

CHammerObserver::CHammerObserver(CDrive& drive, OMThread* thread)
    : OMReactive(thread)
    , mDrive(drive)
    , mArea(getHammerObserverArea())
{
    // Only builds the states; events are taken once initialize has started the behaviour.
    mChart.make(*this);
}

CHammerObserver::~CHammerObserver()
{
    // The states reach the pulser through the observer, so the chart goes before the pulser is
    // deleted.
    mChart.reset();
    delete mPulser;
}

void CHammerObserver::initialize()
{
    // Without use no point is looked up and the behaviour is not started, so take drops every
    // later event and the state name stays "deactivated".
    if (!mInUse)
        return;
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->hasIOPoint("IO_MachinePosition"))
        mPosition = IOPI::asMachinePosition(points->getIOPoint("IO_MachinePosition"));
    if (mPosition != nullptr) {
        mPosition->startup();
        mPosition->enable();
        // A record in use without a pulser cannot hammer.
        mInUse = mPulser != nullptr && mPulser->initialize();
    } else {
        mInUse = false;
    }
    // Also reached when mInUse has just been cleared. take looks at this start and not at mInUse,
    // so callers ask isInUse before they request observing.
    startBehavior();
}

void CHammerObserver::startObserve()
{
    toStartObserve_CHammerObserver_Event ev;
    take(ev);
}

void CHammerObserver::stopObserve()
{
    toStopObserve_CHammerObserver_Event ev;
    take(ev);
}

std::string CHammerObserver::getStateName() const
{
    const Chart& c = *mChart;
    // Lists leaf states only: while observe is active, one of its children is too and gives the
    // name. Before the behaviour starts no entry matches and the fallback below answers.
    const std::pair<const OMState*, const char*> states[]
        = { { &c.deactivated, "deactivated" }, { &c.forbiddenDeactivated, "forbiddenDeactivated" },
              { &c.forbiddenObserve, "forbiddenObserve" }, { &c.outWindow, "outWindow" }, { &c.idle, "Idle" },
              { &c.hammer, "Hammer" }, { &c.hammerTimeOut, "HammerTimeOut" } };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "deactivated";
}

// The observer owns the pulser and deletes the one it replaces. Null leaves it without one, which
// initialize turns into not in use.
void CHammerObserver::setPulser(IPulser* pulser)
{
    delete mPulser;
    mPulser = pulser;
}

SERI::IComplexType* CHammerObserver::create(const char* className)
{
    // A null name is treated as empty and ends as an unknown pulser. The brake and FPGA pulsers
    // get no drive, so they do not ask it to stand while they pulse.
    const std::string name = className != nullptr ? className : "";
    if (name == CPulseByBrake::kClassName)
        return new CPulseByBrake();
    if (name == CPulseByDigitalOut::kClassName)
        return new CPulseByDigitalOut(&mDrive);
    if (name == CPulseByDigitalOutEnable::kClassName)
        return new CPulseByDigitalOutEnable(&mDrive);
    if (name == CPulseByFpga::kClassName)
        return new CPulseByFpga();
    // From the stored record: a format error, not a program fault.
    mArea.traceText(TCSI::eTraceError, "Unknown Pulser: " + name);
    return nullptr;
}

void CHammerObserver::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (message.mInWindow) {
        toWindowEnter_CHammerObserver_Event ev;
        take(ev);
    } else {
        toWindowLeave_CHammerObserver_Event ev;
        take(ev);
    }
}

void CHammerObserver::onMessage(const MSGI::CMsgTimer&)
{
    toTimer_CHammerObserver_Event ev;
    take(ev);
}

void CHammerObserver::onMessage(const UMSI::CMsgUMSHammerForbid& message)
{
    if (message.mForbid) {
        toForbid_CHammerObserver_Event ev;
        take(ev);
    } else {
        toPermid_CHammerObserver_Event ev;
        take(ev);
    }
}

void CHammerObserver::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<bool> inUse("InUse", &mInUse, false);
    sink.addSimpleAttribute(inUse);
    SERI::CSimpleAttribute<std::uint32_t> timeout("TimeoutMs", &mTimeoutMs, false);
    sink.addSimpleAttribute(timeout);
    SERI::CSimpleAttribute<std::uint32_t> hammer("TimeoutHammerMs", &mTimeoutHammerMs, false);
    sink.addSimpleAttribute(hammer);
    // The observer passes itself as the factory, so that create can supply the pulser for a class
    // name.
    SERI::CComplexAttribute pulser("Pulser", &mPulser, this);
    sink.addComplexAttribute(pulser);
}

// The events are locals of the callers, so they must be dispatched before this returns and not be
// queued.
void CHammerObserver::take(OMEvent& ev)
{
    if (isBehaviorStarted())
        dispatchNow(ev);
}

void CHammerObserver::readLastStep()
{
    if (mPosition != nullptr)
        mPosition->getPosition(mLastStep);
}

// Compares the present step with the one from the previous call and then keeps the present one.
// Steps 3, 4, 4 on successive ticks give moving, then stuck. Without a machine position the answer
// is false, so hammering cannot start.
bool CHammerObserver::isStuck()
{
    traceInfo("check Hammer!");
    std::int32_t check = mLastStep;
    if (mPosition != nullptr)
        mPosition->getPosition(check);
    const bool stuck = mPosition != nullptr && check == mLastStep;
    mLastStep = check;
    return stuck;
}

void CHammerObserver::raiseBlocked()
{
    auto* exception = new EXMI::CZEL_MainDriveBlocked("Blocked in HammerMode");
    ZEL_ASSERT(exception != nullptr);
    raiseMainDriveBlocked(exception);
    // The condition is worded positively, "unblocked", so a blocked drive is reported as not
    // fulfilled.
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
        CCVI::kMainDriveUnblocked, false, false);
    mArea.traceText(TCSI::eTraceError, "Main Motor Blocked: Blocked in Hammer Mode");
}

} // namespace UMS

/*
 * Reports the main drive as blocked when a speed is set but the input "diSpeed2" shows no motion
 * for long enough. startWatch and stopWatch only post events; the state chart does the timing and
 * sampling. A sample without motion leads from measure to blocking, whose inner state goes on
 * sampling. Motion or a zero speed leads back to measure, while expiry of the outer timeout raises
 * the exception and ends in start.
 */
#include "drive/ums/cblockingcontroller.h"

#include "drive/ums/umsevents.h"
#include "drive/ums/umsexceptions.h"
#include "drive/ums/umstrace.h"
#include "frame/exmi/exceptions.h"
#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/ccvi/cconditionitems.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <utility>

namespace UMS {

namespace {

    // Looks the point up anew on each call; null when there is no point manager or the point is
    // not registered, which both callers check.
    IOPI::IDigitalInput* speedInput()
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        if (points == nullptr || !points->hasIOPoint("diSpeed2"))
            return nullptr;
        return IOPI::asDigitalInput(points->getIOPoint("diSpeed2"));
    }

} // namespace

// ROOT { start (initial), measure (WaitTimeMs), blocking (WaitBlockingMs) { blockMeasure (initial, WaitTimeMs) } }
struct CBlockingController::Chart : OMChart<CBlockingController, Chart> {
    using OMChart::OMChart;

    class CBlockingController_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CBlockingController_start : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartMeasure_CBlockingController_Event::kId)
                return go(chart().measure);
            return OMTakeResult::NotConsumed;
        }
    };

    class CBlockingController_measure : public Leaf {
    public:
        using Leaf::Leaf;
        // WaitTimeMs is signed, so it is raised to at least 1 before the cast; -5 would otherwise
        // turn into a wait of over four billion milliseconds.
        unsigned timeoutMs() const override { return static_cast<unsigned>(std::max(o().mWaitTimeMs, 1)); }
        OMTakeResult onTimeout() override
        {
            // A shaft standing still is suspicious only while a speed is set.
            if (o().mSpeed != 0 && !o().isTurning())
                return go(chart().blocking);
            // Enters the state again, so that the wait starts over for the next sample.
            return go(*this);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopMeasure_CBlockingController_Event::kId)
                return go(chart().start);
            return OMTakeResult::NotConsumed;
        }
    };

    class CBlockingController_blocking : public Composite {
    public:
        using Composite::Composite;
        // This timeout spans the samples of the inner state, whose transitions to itself do not
        // leave blocking. With WaitTimeMs 100 and WaitBlockingMs 1000, a shaft that stops turning
        // is suspected at the next sample and reported about 1000 ms later, unless a sample in
        // between sees motion.
        unsigned timeoutMs() const override { return o().mWaitBlockingMs; }
        OMTakeResult onTimeout() override
        {
            // Ends in start, so one blockage is reported once and measuring resumes only after
            // another startWatch.
            return go(chart().start, [this] { o().raiseBlocking(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopMeasure_CBlockingController_Event::kId)
                return go(chart().start);
            return OMTakeResult::NotConsumed;
        }
    };

    class CBlockingController_blockMeasure : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return static_cast<unsigned>(std::max(o().mWaitTimeMs, 1)); }
        OMTakeResult onTimeout() override
        {
            // Going to measure leaves blocking, so a later suspicion gets the full blocking time
            // again.
            if (o().mSpeed == 0 || o().isTurning())
                return go(chart().measure);
            return go(*this);
        }
    };

    // Members are constructed in this order, and each state needs its parent: root precedes its
    // children, and blocking precedes blockMeasure.
    CBlockingController_ROOT root { *this };
    CBlockingController_start start { *this, root, OMInitial };
    CBlockingController_measure measure { *this, root };
    CBlockingController_blocking blocking { *this, root };
    CBlockingController_blockMeasure blockMeasure { *this, blocking, OMInitial };
};

CBlockingController::CBlockingController(OMThread* thread)
    : OMReactive(thread)
    , mArea(getBlockingControlArea())
{
    mChart.make(*this);
}

CBlockingController::~CBlockingController() = default;

bool CBlockingController::startBehavior()
{
    // The controller must have been given a thread other than the default one.
    ZEL_ASSERT(OMReactive::getThread() != OMThread::defaultThread());
    return OMReactive::startBehavior();
}

void CBlockingController::startWatch()
{
    IOPI::IDigitalInput* input = speedInput();
    if (input == nullptr)
        return;
    const bool started = input->startup();
    // Called even when startup failed; the watch begins only if both succeeded, otherwise the
    // chart stays in start.
    const bool enabled = input->enable();
    if (started && enabled)
        postToChart(*this, new toStartMeasure_CBlockingController_Event());
}

// In start the event is not consumed, so stopping without a running watch changes nothing.
void CBlockingController::stopWatch() { postToChart(*this, new toStopMeasure_CBlockingController_Event()); }

void CBlockingController::raiseBlocking()
{
    auto* exception = new EXMI::CZEL_MainDriveBlocked("No Position Change");
    raiseMainDriveBlocked(exception);
    // Marks the condition item as not fulfilled; onMessage sets it to true again when the user
    // cancels it.
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
        CCVI::kMainDriveUnblocked, false, false);
    mArea.traceText(TCSI::eTraceError, "Main Motor Blocked: No Position Change");
}

// Reacts to its own item only and leaves the chart alone, so cancelling does not restart the
// watch.
void CBlockingController::onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message)
{
    if (message.mItemId == CCVI::kMainDriveUnblocked)
        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
            CCVI::kMainDriveUnblocked, true, false);
}

const char* CBlockingController::getStateName() const
{
    // The composite blocking is not listed because its inner state stands for it; the result is
    // empty when none of the three is active.
    const Chart& c = *mChart;
    const std::pair<const OMState*, const char*> states[]
        = { { &c.start, "start" }, { &c.measure, "measure" }, { &c.blockMeasure, "blockMeasure" } };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "";
}

void CBlockingController::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> wait("WaitTimeMs", &mWaitTimeMs, false);
    sink.addSimpleAttribute(wait);
    SERI::CSimpleAttribute<std::uint32_t> blocking("WaitBlockingMs", &mWaitBlockingMs, false);
    sink.addSimpleAttribute(blocking);
}

bool CBlockingController::isTurning() const
{
    IOPI::IDigitalInput* input = speedInput();
    std::int32_t value = 0;
    // A missing input and a failed read both count as not turning, just like the value 0.
    return input != nullptr && input->getValue(value) && value != 0;
}

} // namespace UMS

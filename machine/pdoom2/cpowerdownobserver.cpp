/*
 * Watches a digital input and tells the registered callbacks, in order of priority, when the power
 * fails. Registration, start and deinitialization are posted as events and handled by the chart,
 * so the callback list is touched only in the observer's own steps and needs no lock. The
 * interrupt queues one reusable event; in Working it leads to Powerdown, whose entry calls the
 * callbacks. The owner initializes, starts and finally deinitializes the observer before
 * destroying it.
 */
#include "machine/pdoom2/cpowerdownobserver.h"

#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "machine/pdoom2/pdoom2trace.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "platform/os/Time.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <mutex>

namespace PDOOM2 {

namespace {

    std::uint64_t now() { return platform::os::highResCounter(); }

    // Gives the event as type E when its id matches, else null; the cast relies on each id
    // belonging to one type.
    template <class E> const E* as(const OMEvent& ev)
    {
        return ev.getId() == E::kId ? static_cast<const E*>(&ev) : nullptr;
    }

} // namespace

// ROOT { Idle (initial) { Start (initial), Working }, Powerdown,
//   Deinitialized }
struct CPowerDownObserver::Chart : OMChart<CPowerDownObserver, Chart> {
    using OMChart::OMChart;

    class CPowerDownObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Handles what is common to Start and Working, so callbacks can register before the observer
    // is started as well as after.
    class CPowerDownObserver_Idle : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (const auto* reg = as<evPDORegister>(ev)) {
                o().add(reg->callback);
                return OMTakeResult::Consumed;
            }
            if (const auto* unreg = as<evPDOUnregister>(ev)) {
                o().remove(unreg->callback);
                return OMTakeResult::Consumed;
            }
            if (const auto* deinit = as<evPDODeInit>(ev)) {
                // Copied out, so that the transition's action holds the token itself and does not
                // reach into the event.
                const SYMI::CConfirmationTokenPtr token = deinit->token;
                return go(chart().deinitialized, [this, token] { o().release(token); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CPowerDownObserver_Start : public Leaf {
    public:
        using Leaf::Leaf;
        // Only the start event leads on; a power-down event handled in this state changes nothing.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evPDOStart::kId)
                return go(chart().working);
            return OMTakeResult::NotConsumed;
        }
    };

    class CPowerDownObserver_Working : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evPDOPowerDown::kId)
                return go(chart().powerdown);
            return OMTakeResult::NotConsumed;
        }
    };

    class CPowerDownObserver_Powerdown : public Leaf {
    public:
        using Leaf::Leaf;
        // Runs within the transition's step, so events posted by the callbacks wait until all of
        // them have been told.
        void entryAction() override { o().powerDown(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Deinitialization is the only way out. Registering and unregistering are no longer
            // handled here, so the list does not change after the power-down.
            if (const auto* deinit = as<evPDODeInit>(ev)) {
                const SYMI::CConfirmationTokenPtr token = deinit->token;
                return go(chart().deinitialized, [this, token] { o().release(token); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // Final state: it handles no event, and the destructor expects a started observer to be here.
    class CPowerDownObserver_Deinitialized : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CPowerDownObserver_ROOT root { *this };
    CPowerDownObserver_Idle idle { *this, root, OMInitial };
    CPowerDownObserver_Start startState { *this, idle, OMInitial };
    CPowerDownObserver_Working working { *this, idle };
    CPowerDownObserver_Powerdown powerdown { *this, root };
    CPowerDownObserver_Deinitialized deinitialized { *this, root };
};

CPowerDownObserver::CPowerDownObserver(OMThread* thread)
    : OMReactive(thread)
{
    // The event is a member that is queued again and again, so the framework must not delete it
    // after a step.
    mPowerDownEvent.setDeleteAfterConsume(false);
    mChart.make(*this);
}

CPowerDownObserver::~CPowerDownObserver()
{
    if (isBehaviorStarted() && !isDeinitialized())
        TCSI::assertFailed("cpowerdownobserver", __LINE__);
    // Still set only when no release has run, for example because the observer was never
    // deinitialized.
    if (mInput != nullptr)
        mInput->unregisterInterruptCB(this);
    // The power-down event is a member and goes before the base's purge: it
    // leaves the queue first, and no step runs meanwhile when destroyed off
    // the observer's thread.
    const auto step = leaveQueue();
}

bool CPowerDownObserver::initialize()
{
    // Started first and regardless of the input: when the input is missing this returns false, but
    // the chart runs and still handles registrations and deinitialization.
    const bool started = startBehavior();
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->hasIOPoint(kInputName))
        mInput = IOPI::asDigitalInput(points->getIOPoint(kInputName));
    // Covers a missing manager, an unknown point and a point that is not a digital input.
    if (mInput == nullptr) {
        trace(TCSI::eTraceError, std::string("CPowerDownObserver: no digital input ") + kInputName);
        return false;
    }
    // An interrupt client prepares the point before it registers and puts
    // it into use after; only the preparation's answer counts.
    const bool prepared = mInput->startup();
    const bool registered = mInput->registerInterruptCB(this);
    mInput->enable();
    return started && prepared && registered;
}

void CPowerDownObserver::start() { post(new evPDOStart(), __LINE__); }

void CPowerDownObserver::deinitialize(const SYMI::CConfirmationTokenPtr& token)
{
    post(new evPDODeInit(token), __LINE__);
}

void CPowerDownObserver::registerPowerDownCB(PDOI::IPowerDownCB* callback)
{
    post(new evPDORegister(callback), __LINE__);
}

void CPowerDownObserver::unregisterPowerDownCB(PDOI::IPowerDownCB* callback)
{
    post(new evPDOUnregister(callback), __LINE__);
}

void CPowerDownObserver::onInterrupt()
{
    // Stored before the check below, so a repeated interrupt still updates the time.
    mInterruptTime.store(now());
    // Nothing allocated here; a change while the event waits adds nothing.
    if (mPowerDownQueued.exchange(true))
        return;
    if (!gen(&mPowerDownEvent)) {
        // Lowered again, or every later interrupt would take the event for queued and return.
        mPowerDownQueued.store(false);
        TCSI::assertFailed("cpowerdownobserver", __LINE__);
    }
}

bool CPowerDownObserver::isPowerDown() const { return mChart->powerdown.isActive(); }

bool CPowerDownObserver::isDeinitialized() const { return mChart->deinitialized.isActive(); }

OMTakeResult CPowerDownObserver::consumeEvent(OMEvent& event)
{
    // Lowered before the event is handled, so an interrupt during the step can queue it anew.
    if (&event == &mPowerDownEvent)
        mPowerDownQueued.store(false);
    return OMReactive::consumeEvent(event);
}

// A refused priority is only traced; the power-down must go on with the remaining callbacks.
void CPowerDownObserver::setPriority(OMThread* thread, std::int32_t priority)
{
    if (!thread->setPriority(priority))
        trace(TCSI::eTraceError,
            "CPowerDownObserver: thread priority " + std::to_string(priority) + " is not one the platform takes");
}

// The line is the poster's own, so that the assertion tells which request was lost.
void CPowerDownObserver::post(OMEvent* event, std::int32_t line)
{
    if (!gen(event))
        TCSI::assertFailed("cpowerdownobserver", line);
}

void CPowerDownObserver::add(PDOI::IPowerDownCB* callback)
{
    if (callback == nullptr)
        return;
    mCallbacks.push_back(callback);
    // Sorted lowest value first, and stable, so equal priorities keep their order of registration:
    // 4, 1, 4 becomes 1 and then both 4s as they came.
    std::stable_sort(mCallbacks.begin(), mCallbacks.end(),
        [](PDOI::IPowerDownCB* a, PDOI::IPowerDownCB* b) { return a->getPriority() < b->getPriority(); });
}

// Takes out one entry. A callback registered twice stays in the list once, and an unknown one is
// ignored.
void CPowerDownObserver::remove(PDOI::IPowerDownCB* callback)
{
    const auto found = std::find(mCallbacks.begin(), mCallbacks.end(), callback);
    if (found != mCallbacks.end())
        mCallbacks.erase(found);
}

void CPowerDownObserver::release(const SYMI::CConfirmationTokenPtr& token)
{
    bool released = true;
    if (mInput != nullptr) {
        released = mInput->disable();
        // The call stands before the && so that it is made even when disabling failed.
        released = mInput->unregisterInterruptCB(this) && released;
    }
    // Keeps the destructor from unregistering a second time.
    mInput = nullptr;
    // The token hears only of a failure; there may be no token at all.
    if (!released && token)
        token->fail();
}

// Tells the callbacks one after the other on this thread, so a slow one delays those behind it.
void CPowerDownObserver::powerDown()
{
    std::uint32_t highest = 0;
    for (PDOI::IPowerDownCB* callback : mCallbacks) {
        const std::int32_t priority = callback->getPriority();
        highest = std::max(highest, static_cast<std::uint32_t>(priority));
        // Raised before the call, so that work the callback hands to its thread already runs at
        // the new priority; null means there is no thread to raise.
        if (OMThread* thread = callback->getThread())
            setPriority(thread, priority);
        mCurrentTime = now();
        callback->onPowerDown();
    }
    mCurrentTime = now();
    // The observer's own thread ends one above the highest value seen: with priorities 1 and 4 it
    // gets 5, without callbacks 1.
    setPriority(getThread(), static_cast<std::int32_t>(highest + 1));
    // The IO layer's watchdog point has no operation to call yet; the
    // emulated platform registers none.
}

} // namespace PDOOM2

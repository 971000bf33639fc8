/*
 * Decides when a start may go ahead and how fast the motor may turn, from the windows handed to
 * addWindow. The manager's own chart times a wanted start and answers through the gate, while a
 * CTempStopControl for each slow window holds the speed at 0 for a while after an entry. Window
 * changes arrive in onWindowNotice, which brings the list of stops up to date before
 * updateMaxSpeed works out the new limit. The stops call back into the manager, use its gate and
 * refer to their windows, so they must go before either.
 */
#include "drive/ums/cmintimemanager.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/umsevents.h"
#include "drive/ums/umstrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <string>

namespace UMS {

namespace {

    void traceInfo(TCSI::CTraceArea& area, const std::string& text)
    {
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, text);
    }

    // A window without a maximum of its own has none.
    std::int32_t maxSpeedOf(const CManager2Encoder& window)
    {
        const std::int32_t speed = window.getMaxSpeed();
        // A negative maximum becomes the largest value, so it neither counts as slow nor lowers
        // the limit; 0 stays a real limit.
        return speed < 0 ? CManager2Encoder::kNoLimit : speed;
    }

} // namespace

// ROOT { waitForStart (initial), checkTimeOut (TimeoutMs) { checkWait (wait) { Count (10 ms) } } }
struct CMinTimeManager::Chart : OMChart<CMinTimeManager, Chart> {
    using OMChart::OMChart;

    class CMinTimeManager_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CMinTimeManager_waitForStart : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toWantStart_CMinTimeManager_Event::kId)
                return OMTakeResult::NotConsumed;
            // Windows the shaft is outside of don't count. With none inside, the wait is 0.
            std::uint32_t longestUs = 0;
            for (CManager2Encoder* window : o().mWindows)
                if (window->isInWindow())
                    longestUs = std::max(longestUs, window->getMinWindowTime());
            // Rounded up, so that no part of a millisecond is lost: 1500 us gives 1 + 1 = 2 ms,
            // 2000 us gives 2.
            o().mWaitMs = static_cast<std::int32_t>(longestUs / 1000 + (longestUs % 1000 != 0 ? 1 : 0));
            return go(chart().checkTimeOut);
        }
    };

    class CMinTimeManager_checkTimeOut : public Composite {
    public:
        using Composite::Composite;
        // Each start counts from 0; time left over from an earlier one would falsify the rest
        // worked out for a new window.
        void entryAction() override { o().mElapsedMs = 0; }
        // Limits the whole start, so it runs on while checkWait inside it is entered again for a
        // new window. A configured 0 becomes 1 ms.
        unsigned timeoutMs() const override { return std::max(o().mTimeoutMs, 1u); }
        OMTakeResult onTimeout() override
        {
            return go(chart().waitForStart, [this] {
                if (o().mGate != nullptr)
                    o().mGate->onStartRefused();
            });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The gate hears nothing, as the side that asked gave the start up itself. Leaving
            // this state also ends the wait inside it.
            if (ev.getId() == toCancelStart_CMinTimeManager_Event::kId)
                return go(chart().waitForStart);
            return OMTakeResult::NotConsumed;
        }
    };

    class CMinTimeManager_checkWait : public Composite {
    public:
        using Composite::Composite;
        // No wait: accepted at the next tick.
        unsigned timeoutMs() const override { return static_cast<unsigned>(std::max(o().mWaitMs, 1)); }
        OMTakeResult onTimeout() override
        {
            return go(chart().waitForStart, [this] {
                if (o().mGate != nullptr)
                    o().mGate->onStartAccepted();
            });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toNewWindow_CMinTimeManager_Event::kId)
                return OMTakeResult::NotConsumed;
            // Signed: a wait already over leaves the new window's time alone.
            const std::int32_t left = std::max(o().mWaitMs - o().mElapsedMs, 0);
            // The longer of the rest and the new time wins: with 250 ms wanted, 100 passed and 300
            // asked for, max(150, 300) gives 300 from now on.
            o().mWaitMs = std::max(left, static_cast<const toNewWindow_CMinTimeManager_Event&>(ev).mMs);
            // Entering the state again restarts its timeout with the new mWaitMs; otherwise the
            // old time would run on.
            return go(*this);
        }
    };

    class CMinTimeManager_Count : public Leaf {
    public:
        using Leaf::Leaf;
        // Has to match the step added in onTimeout, or mElapsedMs drifts away from real time.
        unsigned timeoutMs() const override { return 10; }
        OMTakeResult onTimeout() override
        {
            o().mElapsedMs += 10;
            // Entering itself again arms the next tick and leaves the timeouts of the states
            // around it alone.
            return go(*this);
        }
    };

    // Parents come first: members are built in the order of declaration, and each state takes a
    // reference to its parent. OMInitial marks the child that is entered by default.
    CMinTimeManager_ROOT root { *this };
    CMinTimeManager_waitForStart waitForStart { *this, root, OMInitial };
    CMinTimeManager_checkTimeOut checkTimeOut { *this, root };
    CMinTimeManager_checkWait checkWait { *this, checkTimeOut, OMInitial };
    CMinTimeManager_Count count { *this, checkWait, OMInitial };
};

// Builds the chart without running it: the owner has to call startBehavior before a start can be
// answered.
CMinTimeManager::CMinTimeManager(OMThread* thread)
    : OMReactive(thread)
    , mNoticeTime("Max Speed calc time (us)", getMinTimeManagerArea(), 0)
    , mMaxSpeedObservable("Speed Max minTime(rpm)", getMinTimeManagerArea(), 0x7FFFFFFF)
{
    mChart.make(*this);
}

CMinTimeManager::~CMinTimeManager()
{
    // A stop leaving its window tells this manager again: nobody is told on.
    mGate = nullptr;
    // Moved out first, so that a call coming back from a stop's destructor doesn't walk the list
    // that is being cleared.
    std::vector<std::unique_ptr<CTempStopControl>> stops = std::move(mTempStops);
    mTempStops.clear();
    stops.clear();
}

bool CMinTimeManager::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this))
        traceInfo(getMinTimeManagerArea(), "No Configuration Loaded");
    // True in either case, as a missing record isn't a failure.
    return true;
}

// Posts the request; the answer comes later through the gate, as onStartAccepted or
// onStartRefused, or not at all after cancelStart. A second request during a wait isn't consumed
// and doesn't restart it.
void CMinTimeManager::wantStart() { post(new toWantStart_CMinTimeManager_Event()); }

void CMinTimeManager::cancelStart() { post(new toCancelStart_CMinTimeManager_Event()); }

void CMinTimeManager::onWindowNotice(CManager2Encoder& window)
{
    std::uint64_t begin = 0;
    OSSI::readHighResCounter(begin);
    const auto found = std::find_if(mTempStops.begin(), mTempStops.end(),
        [&window](const std::unique_ptr<CTempStopControl>& stop) { return &stop->getWindow() == &window; });
    // A maximum equal to MinSpeed isn't slow: with 70, a window at 50 rpm gets a stop, and one
    // raised to 70 or 80 loses the stop it had.
    if (maxSpeedOf(window) < static_cast<std::int32_t>(mMinSpeed)) {
        // One stop per window, however often it reports. A new stop takes its first chart step
        // inside its constructor, before it is in this list.
        if (found == mTempStops.end())
            mTempStops.push_back(std::make_unique<CTempStopControl>(*this, window, OMReactive::getThread()));
        mLimitingWindow = nullptr;
    } else if (found != mTempStops.end()) {
        mTempStops.erase(found);
    }
    // Comes after the change to the list, because an active stop in it decides the result.
    updateMaxSpeed();
    // Lets a window the shaft is in lengthen a start that is already waiting. In waitForStart the
    // event isn't consumed and changes nothing.
    if (window.getMinWindowTime() != 0 && window.isInWindow())
        post(new toNewWindow_CMinTimeManager_Event(static_cast<std::int32_t>(window.getMinWindowTime() / 1000)));
    std::uint64_t end = 0;
    OSSI::readHighResCounter(end);
    const std::int32_t took = OSSI::getCounterDifferenceUs(begin, end);
    // The observable shows the longest notice so far, not the latest one.
    if (took > mLongestNoticeUs) {
        mLongestNoticeUs = took;
        mNoticeTime.value = took;
    }
}

void CMinTimeManager::addWindow(CManager2Encoder& window)
{
    // A window added twice is kept once, so one removal is enough.
    if (std::find(mWindows.begin(), mWindows.end(), &window) == mWindows.end())
        mWindows.push_back(&window);
}

void CMinTimeManager::removeWindow(CManager2Encoder& window)
{
    mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), &window), mWindows.end());
    // The stop refers to the window and has to go with it, before the limit is worked out from the
    // stops that remain.
    const auto found = std::find_if(mTempStops.begin(), mTempStops.end(),
        [&window](const std::unique_ptr<CTempStopControl>& stop) { return &stop->getWindow() == &window; });
    if (found != mTempStops.end())
        mTempStops.erase(found);
    updateMaxSpeed();
}

void CMinTimeManager::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> minSpeed("MinSpeed", &mMinSpeed, false);
    sink.addSimpleAttribute(minSpeed);
    SERI::CSimpleAttribute<std::uint32_t> timeout("TimeoutMs", &mTimeoutMs, false);
    sink.addSimpleAttribute(timeout);
}

void CMinTimeManager::updateMaxSpeed()
{
    // One active stop is enough to hold the motor at 0, whatever the windows allow.
    const bool stopped = std::any_of(mTempStops.begin(), mTempStops.end(),
        [](const std::unique_ptr<CTempStopControl>& stop) { return stop->isStopActive(); });
    if (stopped) {
        mMaxSpeed = 0;
        mMaxSpeedObservable.value = 0;
        if (mGate != nullptr)
            mGate->setMaxSpeed(0, true);
        return;
    }
    std::int32_t result = 0x7FFFFFFF;
    bool useBrake = true;
    const auto minSpeed = static_cast<std::int32_t>(mMinSpeed);
    for (CManager2Encoder* window : mWindows) {
        // With MinSpeed 70, windows at 50 and 120 rpm give 70, as the slow one counts as 70. If no
        // window has a limit, the result stays 0x7FFFFFFF.
        const std::int32_t speed = maxSpeedOf(*window);
        if (speed < minSpeed) {
            result = minSpeed;
            mLimitingWindow = window;
        } else if (speed < result) {
            result = speed;
            useBrake = window->getUseBrake();
            mLimitingWindow = window;
        }
    }
    mMaxSpeed = result;
    mMaxSpeedObservable.value = result;
    if (mGate != nullptr)
        mGate->setMaxSpeed(result, useBrake);
}

void CMinTimeManager::post(OMEvent* ev)
{
    const bool posted = gen(ev);
    // A lost event could leave a start without its answer, so a failed post trips the assertion.
    ZEL_ASSERT(posted);
}

// ROOT { init (initial), waitForWindow, waitMinTime }
struct CMinTimeManager::CTempStopControl::Chart : OMChart<CTempStopControl, Chart> {
    using OMChart::OMChart;

    class CTempStopControl_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CTempStopControl_init : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The null event needs no post, so the chart leaves init as part of its start.
            if (ev.getId() != OMNullEventId)
                return OMTakeResult::NotConsumed;
            // A shaft already inside is stopped right away, not at its next entry.
            if (o().mWindow.isInWindow())
                return go(chart().waitMinTime, [this] { o().setStop(); });
            return go(chart().waitForWindow, [this] { o().resetStop(); });
        }
    };

    class CTempStopControl_waitForWindow : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toWindowReached_CTempStopControl_Event::kId)
                return go(chart().waitMinTime, [this] { o().setStop(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CTempStopControl_waitMinTime : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Time alone ends the stop: leaving the window posts no event, and a further entry
            // isn't consumed here, so it doesn't restart the timer.
            if (ev.getId() == toTimeOut_CTempStopControl_Event::kId)
                return go(chart().waitForWindow, [this] { o().resetStop(); });
            return OMTakeResult::NotConsumed;
        }
    };

    CTempStopControl_ROOT root { *this };
    CTempStopControl_init init { *this, root, OMInitial };
    CTempStopControl_waitForWindow waitForWindow { *this, root };
    CTempStopControl_waitMinTime waitMinTime { *this, root };
};

CMinTimeManager::CTempStopControl::CTempStopControl(
    CMinTimeManager& manager, CManager2Encoder& window, OMThread* thread)
    : OMReactive(thread)
    , mManager(manager)
    , mWindow(window)
    , mMinTimeMs(window.getMinWindowTime() / 1000)
{
    // The chart has to exist before startBehavior below runs it.
    mChart.make(*this);
    registerAtWindowObject(&mWindow, true, false);
    ZEL_ASSERT(thread != OMThread::defaultThread());
    // The chart's first step (set or reset) comes before the line.
    startBehavior();
    traceInfo(getTempStopArea(), "Register TempStop Window: " + mWindow.getName());
}

CMinTimeManager::CTempStopControl::~CTempStopControl()
{
    // The window must still be alive here, both for its name and for giving up the registration.
    traceInfo(getTempStopArea(), "Unregister TempStop Window: " + mWindow.getName());
    registerAtWindowObject(&mWindow, false, false);
}

void CMinTimeManager::CTempStopControl::onWindow(
    const std::string&, bool inWindow, std::int32_t, std::int32_t, UMSI::CWindow2ReceiverList*)
{
    if (inWindow)
        gen(new toWindowReached_CTempStopControl_Event());
}

void CMinTimeManager::CTempStopControl::onMessage(const MSGI::CMsgTimer&)
{
    // Lives on the stack, so it is dispatched within this call; in a queue it would outlast its
    // own storage.
    toTimeOut_CTempStopControl_Event ev;
    dispatchNow(ev);
}

// A minimum time under 1 ms was cut to 0 in the constructor and runs as 1 ms here.
void CMinTimeManager::CTempStopControl::setStop()
{
    traceInfo(getTempStopArea(), "Set TempStop Window: " + mWindow.getName());
    if (isArmed())
        stopTimer();
    // A window that no speed passes (a limit of 0 rpm, which a PC may ask
    // for) holds the stop as long as a timer can.
    startTimerOnce(std::clamp(mMinTimeMs, 1u, MSGI::CTimerCBMgr::getInstance().getLongestMilliseconds()));
    mStopActive = true;
    // Told directly: during the constructor this stop isn't in the manager's list yet, so
    // updateMaxSpeed would miss it.
    if (mManager.mGate != nullptr)
        mManager.mGate->setMaxSpeed(0, true);
}

void CMinTimeManager::CTempStopControl::resetStop()
{
    traceInfo(getTempStopArea(), "Reset TempStop Window: " + mWindow.getName());
    // Cleared first, or updateMaxSpeed would find this stop still active and keep the limit at 0.
    mStopActive = false;
    mManager.updateMaxSpeed();
}

} // namespace UMS

/*
 * Turns a back kick into a press and release of the drive's start/stop function while the toggle
 * is on, and keeps parameter 827 in step with the toggle. A kick runs from the key code callback
 * through onBackKick() to start(), which waits for the upper shaft security, then through a press
 * pause to release() and kickDone(). Messages that come in meanwhile are queued and handled after
 * the release. A small state chart switches the toggle off after a standstill. The code takes no
 * locks, so calls and timers belong on the model's thread.
 */
#include "ui/uicsew/cuicsewmodelvsrbackkicktogglestart.h"

#include "drive/ussi/cmsgussstate.h"
#include "frame/mmu/ctypedevent.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/vfm/ckeycodehandler.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <algorithm>

namespace UICSew {

namespace {

    using TModel = CUICSewModelVSRBackKickToggleStart;

    // The four events need different numbers, because is<>() below tells events apart by their id
    // alone.
    class toActive_CUICSewModelVSRBackKickToggleStart_Event
        : public MMU::CTypedEvent<toActive_CUICSewModelVSRBackKickToggleStart_Event, 31000, 0, TModel> {
    public:
        ZEL_EVENT(toActive_CUICSewModelVSRBackKickToggleStart_Event)
    };
    class toInactive_CUICSewModelVSRBackKickToggleStart_Event
        : public MMU::CTypedEvent<toInactive_CUICSewModelVSRBackKickToggleStart_Event, 31001, 0, TModel> {
    public:
        ZEL_EVENT(toInactive_CUICSewModelVSRBackKickToggleStart_Event)
    };
    class toMachineRunning_CUICSewModelVSRBackKickToggleStart_Event
        : public MMU::CTypedEvent<toMachineRunning_CUICSewModelVSRBackKickToggleStart_Event, 31002, 0, TModel> {
    public:
        ZEL_EVENT(toMachineRunning_CUICSewModelVSRBackKickToggleStart_Event)
    };
    class toMachineStopped_CUICSewModelVSRBackKickToggleStart_Event
        : public MMU::CTypedEvent<toMachineStopped_CUICSewModelVSRBackKickToggleStart_Event, 31003, 0, TModel> {
    public:
        ZEL_EVENT(toMachineStopped_CUICSewModelVSRBackKickToggleStart_Event)
    };

    using toActive = toActive_CUICSewModelVSRBackKickToggleStart_Event;
    using toInactive = toInactive_CUICSewModelVSRBackKickToggleStart_Event;
    using toMachineRunning = toMachineRunning_CUICSewModelVSRBackKickToggleStart_Event;
    using toMachineStopped = toMachineStopped_CUICSewModelVSRBackKickToggleStart_Event;

    template <class E> bool is(const OMEvent& ev) { return ev.getId() == E::kId; }

    // The single model. createInstance() sets the pointer and the destructor clears it, so
    // getInstance() gives null before the one and after the other.
    TModel* gInstance = nullptr;

} // namespace

// ROOT { idle (initial), active { stopped (initial, 60 s), running } }
struct CUICSewModelVSRBackKickToggleStart::Chart : OMChart<CUICSewModelVSRBackKickToggleStart, Chart> {
    using OMChart::OMChart;

    class CUICSewModelVSRBackKickToggleStart_ROOT : public Root {
    public:
        using Root::Root;
    };

    // The toggle is off. Reached from the start, through toInactive, or by the standstill timeout;
    // in the last case this entry does the switching off.
    class CUICSewModelVSRBackKickToggleStart_idle : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // The flag keeps setActive(false) from sending toInactive back into a chart that is
            // already changing state. If setActive(false) caused the change, the toggle is off by
            // now and the call returns at once.
            o().mEnteringIdle = true;
            o().setActive(false);
            o().mEnteringIdle = false;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<toActive>(ev))
                return go(chart().active);
            return OMTakeResult::NotConsumed;
        }
    };

    // Takes toInactive for both substates, which leave that event unconsumed, so the toggle can be
    // switched off whether or not the machine runs.
    class CUICSewModelVSRBackKickToggleStart_active : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<toInactive>(ev))
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICSewModelVSRBackKickToggleStart_stopped : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kStandstillTimeoutMs; }
        // Goes to idle without calling setActive() here: idle's entry clears the toggle, publishes
        // 0 and tells the listeners. Coming back from running enters this state anew, so the full
        // time counts again.
        OMTakeResult onTimeout() override { return go(chart().idle); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<toMachineRunning>(ev))
                return go(chart().running);
            return OMTakeResult::NotConsumed;
        }
    };

    // Has no timeout, so the toggle stays on however long the machine runs.
    class CUICSewModelVSRBackKickToggleStart_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<toMachineStopped>(ev))
                return go(chart().stopped);
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are built in the order of their declaration and a state is handed its parent, so
    // parents must stand before their children.
    CUICSewModelVSRBackKickToggleStart_ROOT root { *this };
    CUICSewModelVSRBackKickToggleStart_idle idle { *this, root, OMInitial };
    CUICSewModelVSRBackKickToggleStart_active active { *this, root };
    CUICSewModelVSRBackKickToggleStart_stopped stopped { *this, active, OMInitial };
    CUICSewModelVSRBackKickToggleStart_running running { *this, active };
};

// The step timer.

void CUICSewModelVSRBackKickToggleStart::CStepTimer::after(std::uint32_t ms, std::function<void()> step)
{
    // One step can be pending at a time: a new one replaces a step that is still waiting, which
    // then does not run.
    stopTimer();
    mStep = std::move(step);
    startTimerOnce(ms);
}

void CUICSewModelVSRBackKickToggleStart::CStepTimer::onMessage(const MSGI::CMsgTimer&)
{
    // The step is taken out before it runs, because it may call after() again, as poll() does.
    // Clearing mStep afterwards would throw away the new step.
    std::function<void()> step = std::move(mStep);
    mStep = nullptr;
    if (step)
        step();
}

// The back-kick callback.

void CUICSewModelVSRBackKickToggleStart::CBackKickVirtualFunctionCB::onVirtualFunction() { mModel.onBackKick(); }

// The start and release of the main drive.

CUICSewModelVSRBackKickToggleStart::CUIFunctionStartStopMaindrive::CUIFunctionStartStopMaindrive(
    CUICSewModelVSRBackKickToggleStart& model)
    : mModel(model)
    , mStepTimer(std::make_unique<CStepTimer>())
{
}

CUICSewModelVSRBackKickToggleStart::CUIFunctionStartStopMaindrive::~CUIFunctionStartStopMaindrive() = default;

// Begins one press; done runs once the start function has been sent. A further call before that
// would replace done, which the model prevents by queuing kicks while one is under way.
void CUICSewModelVSRBackKickToggleStart::CUIFunctionStartStopMaindrive::start(std::function<void()> done)
{
    mDone = std::move(done);
    mRampAtRelease = false;
    // A ramp from the kick before is still running. Its last entry is the full limit and is
    // requested now; just clearing the list would leave the drive at the reduced limit of the
    // latest step.
    if (!mPendingSpeedLimits.empty()) {
        stopTimer();
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(
            PARI::SEW_SPEED_LIMIT, mPendingSpeedLimits.back());
        mPendingSpeedLimits.clear();
    }
    poll(1);
}

// Checks the security at once and then every 10 ms. If it stays inactive until the last read, the
// start goes ahead all the same, 200 ms after the kick by the tests.
void CUICSewModelVSRBackKickToggleStart::CUIFunctionStartStopMaindrive::poll(int read)
{
    if (USSI::CMsgUSSState::getLastActive()) {
        finishStart();
        return;
    }
    // Each read that finds the security inactive waits 10 ms, the last too.
    if (read < kSecurityPolls)
        mStepTimer->after(kSecurityPollMs, [this, read] { poll(read + 1); });
    else
        mStepTimer->after(kSecurityPollMs, [this] { finishStart(); });
}

void CUICSewModelVSRBackKickToggleStart::CUIFunctionStartStopMaindrive::finishStart()
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    std::int32_t limit = 0;
    // A ramp needs free-hand sewing, a standing drive and a known limit. If one of them is
    // missing, the start goes out with the speed limit untouched.
    if (subMode == kFreeHandSubMode && !USSI::CMsgUSSSet::getLastActivate()
        && PARI::getIntParameterValue(PARI::SEW_SPEED_LIMIT, limit)) {
        // The product is formed in 64 bits, since a limit above about 26.8 million times 80 would
        // overflow 32. The division drops fractions: 35 at 30 percent gives 10.
        for (const std::int32_t percent : { 20, 30, 40, 50, 60, 70, 80 })
            mPendingSpeedLimits.push_back(static_cast<std::int32_t>(static_cast<std::int64_t>(limit) * percent / 100));
        // The exact limit comes last, so the ramp ends on it, and start() relies on finding it at
        // the back of the list.
        mPendingSpeedLimits.push_back(limit);
        // The first reduced limit must go out before the start function below, or the drive would
        // start with the full one.
        rampTick();
        // The cyclic ticks follow the release, which comes at the first
        // tick's instant and goes before it.
        mRampAtRelease = !mPendingSpeedLimits.empty();
    }
    VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionSender::send(kStartStopFunction);
    std::function<void()> done = std::move(mDone);
    mDone = nullptr;
    if (done)
        done();
}

// Ends the press and lets the ramp go on: the second step follows the release directly, and the
// cyclic timer sends the rest.
void CUICSewModelVSRBackKickToggleStart::CUIFunctionStartStopMaindrive::release()
{
    VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionSender::send(kStartStopReleasedFunction);
    if (!mRampAtRelease)
        return;
    mRampAtRelease = false;
    rampTick();
    if (!mPendingSpeedLimits.empty())
        startTimerCyclic(kRampPeriodMs);
}

void CUICSewModelVSRBackKickToggleStart::CUIFunctionStartStopMaindrive::rampTick()
{
    if (mPendingSpeedLimits.empty()) {
        stopTimer();
        return;
    }
    // Small steps are raised to the lowest limit. With a limit of 300, the 60 and 90 of the first
    // two steps both go out as 100.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(
        PARI::SEW_SPEED_LIMIT, std::max(mPendingSpeedLimits.front(), kLowestSpeedLimit));
    mPendingSpeedLimits.pop_front();
    // Stops with the last value instead of one period later on an empty list.
    if (mPendingSpeedLimits.empty())
        stopTimer();
}

// The model.

CUICSewModelVSRBackKickToggleStart* CUICSewModelVSRBackKickToggleStart::createInstance(OMThread* thread)
{
    // A second call returns the existing model and ignores its thread argument.
    if (gInstance == nullptr) {
        auto* model = new CUICSewModelVSRBackKickToggleStart(thread);
        // This reference belongs to the singleton and is the one that destroyInstance() gives
        // back.
        model->UIF::CUIFValueModel::addRef();
        gInstance = model;
    }
    return gInstance;
}

CUICSewModelVSRBackKickToggleStart* CUICSewModelVSRBackKickToggleStart::getInstance() { return gInstance; }

void CUICSewModelVSRBackKickToggleStart::destroyInstance()
{
    if (gInstance != nullptr)
        gInstance->UIF::CUIFValueModel::release();
}

CUICSewModelVSRBackKickToggleStart::CUICSewModelVSRBackKickToggleStart(OMThread* thread)
    : OMReactive(thread)
    , mKeyCodeHandler(std::make_unique<VFM::CKeyCodeHandler>())
    , mBackKickCallback(std::make_unique<CBackKickVirtualFunctionCB>(*this))
    , mStartStopFunction(std::make_unique<CUIFunctionStartStopMaindrive>(*this))
    , mPressPause(std::make_unique<CStepTimer>())
{
    mChart.make(*this);
    // Puts the key code handler on the model's thread, so that kicks arrive there like the model's
    // other messages. It must be set before the handler's behaviour starts.
    if (thread != nullptr)
        mKeyCodeHandler->OMReactive::setThread(thread);
    mKeyCodeHandler->startBehavior();
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(PARI::MSS_FC_CONNECTED, true);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(PARI::MSS_START_STOP_WITH_FC, true);
    // Idle's entry publishes nothing at the start, since the toggle is off already. Without this
    // line the first value of 827 would be missing.
    publishState(0);
    OMReactive::startBehavior();
}

CUICSewModelVSRBackKickToggleStart::~CUICSewModelVSRBackKickToggleStart()
{
    if (gInstance == this)
        gInstance = nullptr;
    // Detaches the chart from the reactive base before the states are destroyed, so the base keeps
    // no pointer to them.
    setRootState(nullptr);
    mChart.reset();
    // The callback must leave the handler before it is destroyed. The press pause goes before the
    // drive function, because its pending step would call release() on it.
    mKeyCodeHandler->unregisterVirtualFunctionCB(mBackKickCallback.get());
    mPressPause.reset();
    mStartStopFunction.reset();
    mBackKickCallback.reset();
    mKeyCodeHandler.reset();
}

const char* CUICSewModelVSRBackKickToggleStart::getStateName() const
{
    if (mChart->running.isActive())
        return "running";
    if (mChart->stopped.isActive())
        return "stopped";
    if (mChart->idle.isActive())
        return "idle";
    return "";
}

void CUICSewModelVSRBackKickToggleStart::publishState(std::int32_t value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::MSS_START_STOP_WITH_FC, new PARI::CVariant(value))));
}

// Switches at once, even during a kick; callers that must not come between press and release go
// through whenFree(). A call that changes nothing publishes nothing.
void CUICSewModelVSRBackKickToggleStart::setActive(bool on)
{
    if (on == mToggledOn)
        return;
    // Set before the chart is told, because idle's entry calls setActive(false) again. That inner
    // call must find the toggle off, or the stop and the publishing would happen twice.
    mToggledOn = on;
    if (on) {
        mKeyCodeHandler->registerVirtualFunctionCB(kBackKickFunction, mBackKickCallback.get());
        toActive event;
        dispatchNow(event);
    } else {
        // The stop function is sent for a running drive only; at standstill switching off just
        // changes the toggle.
        if (USSI::CMsgUSSSet::getLastActivate())
            VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionSender::send(kStopMainDriveFunction);
        mKeyCodeHandler->unregisterVirtualFunctionCB(mBackKickCallback.get());
        // From the idle state's entry the chart is on its way there already.
        if (!mEnteringIdle) {
            toInactive event;
            dispatchNow(event);
        }
    }
    publishState(on ? 1 : 0);
    notifyListeners();
}

void CUICSewModelVSRBackKickToggleStart::setValue(float value)
{
    // Anything above 0 means on, so 0.5 counts as on, while 0 and negative values mean off.
    const bool on = value > 0.0F;
    whenFree([this, on] { setActive(on); });
}

void CUICSewModelVSRBackKickToggleStart::onBackKick()
{
    // A kick during a kick is kept and tried again after the release. It then checks the toggle
    // anew, so it comes to nothing if the toggle has been switched off meanwhile.
    if (mKicking) {
        mWaiting.push_back([this] { onBackKick(); });
        return;
    }
    if (!mToggledOn)
        return;
    // Set before start(), which may send the start function before it returns. From here until
    // kickDone(), other work is queued.
    mKicking = true;
    mStartStopFunction->start([this] {
        // The pause counts from the start function, not from the kick: after the full 200 ms of
        // waiting for the security, the release comes 300 ms after the kick.
        mPressPause->after(kPressPauseMs, [this] {
            mStartStopFunction->release();
            kickDone();
        });
    });
}

void CUICSewModelVSRBackKickToggleStart::kickDone()
{
    mKicking = false;
    // Runs the queue in order of arrival. If one entry starts a new kick, mKicking is set again
    // and the rest stay queued until that kick has been released.
    while (!mKicking && !mWaiting.empty()) {
        std::function<void()> work = std::move(mWaiting.front());
        // Removed before it runs, because the work may add entries to the queue itself.
        mWaiting.erase(mWaiting.begin());
        work();
    }
}

void CUICSewModelVSRBackKickToggleStart::whenFree(std::function<void()> work)
{
    if (mKicking)
        mWaiting.push_back(std::move(work));
    else
        work();
}

void CUICSewModelVSRBackKickToggleStart::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    // Copied out, because the work may run after this call has ended and the message reference is
    // no longer valid. The sub mode does not matter here, so a change from 6/6 to 6/5 leaves the
    // toggle on.
    const std::int32_t runMode = message.mRunMode;
    whenFree([this, runMode] {
        if (runMode != kStitchRegulatorRunMode)
            setActive(false);
    });
}

void CUICSewModelVSRBackKickToggleStart::onMessage(const CCVI::CMsgCCVConditionItemViolated& message)
{
    const std::int32_t item = message.mItemId;
    whenFree([this, item] {
        // Looked up when the work runs. If the item is fulfilled again by the end of a kick, the
        // toggle stays on.
        if (!CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(item))
            setActive(false);
    });
}

void CUICSewModelVSRBackKickToggleStart::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::MSS_FC_CONNECTED)
        return;
    whenFree([this, parameter] {
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        // Unplugged is a bool false or a numeric 0. A missing or other value changes nothing, and
        // plugging in does not switch the toggle on.
        if (value != nullptr && (value->isBool() ? !value->getBool() : value->isNumeric() && value->getInt() == 0))
            setActive(false);
    });
}

void CUICSewModelVSRBackKickToggleStart::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::MSS_START_STOP_WITH_FC)
        return;
    whenFree([this, parameter] {
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        // Requests with another value are ignored, so 827 cannot be used to switch the toggle on.
        if (value != nullptr && value->isNumeric() && value->getInt() == kSwitchOffRequest)
            setActive(false);
    });
}

void CUICSewModelVSRBackKickToggleStart::onMessage(const USSI::CMsgUSSSet&)
{
    whenFree([this] {
        // Reads the latest drive state, not the one at arrival. If the drive starts and stops
        // during a kick, both queued entries send toMachineStopped, and the state stopped ignores
        // the repeat.
        if (USSI::CMsgUSSSet::getLastActivate()) {
            toMachineRunning event;
            dispatchNow(event);
        } else {
            toMachineStopped event;
            dispatchNow(event);
        }
    });
}

} // namespace UICSew

/*
 * Holds what the upper-shaft controls share: it receives requests, motion results, condition
 * results and parameter changes, stores what later steps need, and passes each on as a call to a
 * "to..." hook. Most hooks here report an internal error, so a concrete control replaces those its
 * chart can meet and uses the helpers for moves, answers, LEDs, conditions and scripts. Two
 * numbers tie the traffic together: mRequestId names the request being answered and
 * mMotionRequestId the move whose results count. Motion results also drive a small observer chart,
 * which turns them into started and stopped notifications. One public parameter set is shared by
 * the controls.
 */
#include "drive/usc/cuppershaftcontrol.h"

#include "drive/usc/usctrace.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <mutex>

namespace USC {

namespace {

    constexpr std::int32_t kStartLed = 3;
    constexpr std::int32_t kStartButtonLed = 4;
    constexpr std::int32_t kStartDisabledLed = 5;
    // CMsgUMSResult: a newer request of another sender replaced ours, and
    // a soft stop ended the move.
    constexpr std::int32_t kReasonReplaced = 3;
    constexpr std::int32_t kReasonSoftStop = 5;

    // Guards the pointer below and nothing else; the set itself is built and destroyed while the
    // mutex is free.
    std::mutex gSetMutex;
    // Made by the first control that finds it missing and kept when that control goes, until
    // releasePublicParameters drops it.
    std::unique_ptr<PARI::CPublicParamSetPacker> gPublicParameters;

    bool isStartButtonEnabled()
    {
        // Starts as true, so the button counts as enabled if the read supplies no value.
        bool enabled = true;
        PARI::getBoolParameterValue(PARI::ZEL_ENABLE_START_BUTTON, enabled);
        return enabled;
    }

    enum EObserverEvent { evRun = 1, evSoftStop, evStop };

} // namespace

// ROOT { stop (initial), run, softStop }
struct CUpperShaftControl::CMachineStateObserver::Chart : OMChart<CMachineStateObserver, Chart> {
    using OMChart::OMChart;

    class CMachineStateObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CMachineStateObserver_stop : public Leaf {
    public:
        using Leaf::Leaf;
        // Only a start is taken here. A stop or soft-stop report while already stopped is not
        // consumed, so repeated results do not notify the owner again.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evRun)
                return go(chart().run, [this] { o().mControl.onMachineStarted(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CMachineStateObserver_run : public Leaf {
    public:
        using Leaf::Leaf;
        // A second running report for the same run is not consumed, so onStarted comes once for
        // each entry into run.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSoftStop)
                return go(chart().softStop, [this] { o().mControl.onMachineSoftStopped(); });
            if (ev.getId() == evStop)
                return go(chart().stop, [this] { o().mControl.onMachineStopped(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CMachineStateObserver_softStop : public Leaf {
    public:
        using Leaf::Leaf;
        // A soft stop may still turn into a hard one. The owner then gets two calls,
        // onStopped(true) and later onStopped(false), while a new start leads back to run.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStop)
                return go(chart().stop, [this] { o().mControl.onMachineStopped(); });
            if (ev.getId() == evRun)
                return go(chart().run, [this] { o().mControl.onMachineStarted(); });
            return OMTakeResult::NotConsumed;
        }
    };

    CMachineStateObserver_ROOT root { *this };
    CMachineStateObserver_stop stop { *this, root, OMInitial };
    CMachineStateObserver_run run { *this, root };
    CMachineStateObserver_softStop softStop { *this, root };
};

CUpperShaftControl::CMachineStateObserver::CMachineStateObserver(CUpperShaftControl& control, OMThread* thread)
    : OMReactive(thread)
    , mControl(control)
{
    // The chart has to exist before startBehavior, which enters its initial state stop.
    mChart.make(*this);
    startBehavior();
}

CUpperShaftControl::CMachineStateObserver::~CMachineStateObserver() = default;

void CUpperShaftControl::CMachineStateObserver::dispatch(int id)
{
    // The event lives in this stack frame, so it has to be handled before dispatch returns. It
    // must not be queued, or the queue would point to a dead object.
    OMEvent ev(id, this);
    dispatchNow(ev);
}

void CUpperShaftControl::CMachineStateObserver::toRun() { dispatch(evRun); }
void CUpperShaftControl::CMachineStateObserver::toSoftStop() { dispatch(evSoftStop); }
void CUpperShaftControl::CMachineStateObserver::toStop() { dispatch(evStop); }
// True in run alone; a soft-stopped machine does not count as running.
bool CUpperShaftControl::CMachineStateObserver::isRunning() const { return mChart->run.isActive(); }

// Uses the constant and not mWindowName, so the window is also given back when stopObserving was
// not called.
CCheckKickbackPosition::~CCheckKickbackPosition() { unregisterWindow(kKickbackWindow); }

void CCheckKickbackPosition::startObserving(CUpperShaftControl* control)
{
    mWindowName = kKickbackWindow;
    // Set before the window is registered, so the first report already finds its control. The
    // pointer is not owned; the control has to outlive the observing.
    mControl = control;
    registerWindow(mWindowName, 0);
}

void CCheckKickbackPosition::stopObserving()
{
    if (!mWindowName.empty())
        unregisterWindow(mWindowName);
    // The empty name makes a second call do nothing. mControl stays set, so a report still under
    // way reaches the control.
    mWindowName.clear();
}

void CCheckKickbackPosition::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Stored before the control is told, because moveKickback reads it through isInWindow and may
    // be called from that hook.
    mInWindow = message.mInWindow;
    if (mControl != nullptr)
        mControl->onKickbackPosition(mInWindow);
}

CUpperShaftControl::CUpperShaftControl(OMThread* thread)
    : mThread(thread)
{
    // The set's receivers take the framework's locks: it is made and
    // dropped outside the module's lock.
    bool needed = false;
    {
        std::lock_guard<std::mutex> lock(gSetMutex);
        needed = !gPublicParameters;
    }
    if (needed) {
        auto set = std::make_unique<PARI::CPublicParamSetPacker>("USC");
        set->loadAndPublish();
        std::lock_guard<std::mutex> lock(gSetMutex);
        // Two threads can both have found the set missing, so it is checked again and the first
        // one stored wins. The loser's set is destroyed after the lock is released, since locals
        // go in reverse order of their declaration.
        if (!gPublicParameters)
            gPublicParameters = std::move(set);
    }
    // Stored values replace the members' defaults; without a persistence manager the defaults
    // stay.
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        persistence->loadObject(*this);
    for (const PARI::PARAM_ID id : { PARI::SEW_MAX_SPEED, PARI::SEW_SPEED_LIMIT, PARI::ZEL_SPEED_LIMIT,
             PARI::EBY_SPEED_LIMIT, PARI::ZEL_PRESSER_FOOT_SPEED_MAX, PARI::ZEL_PRESSER_FOOT_IS_UP })
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(id, true);
    // This control owns SEW_MIN_SPEED.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(PARI::SEW_MIN_SPEED, true);
    std::int32_t minSpeed = 0;
    // Comes after the loading, so a known SEW_MIN_SPEED takes precedence over the stored
    // MinMSSSpeed.
    if (PARI::getIntParameterValue(PARI::SEW_MIN_SPEED, minSpeed))
        mMinMSSSpeed = static_cast<std::uint32_t>(minSpeed);
    updateStartLeds();
    mItemSender.send(kUpperShaftConditionItem, false, false);
}

CUpperShaftControl::~CUpperShaftControl()
{
    // A start lock set by this control must not outlast it, or the machine would stay locked with
    // no one left to release it. A control that set no lock sends nothing.
    if (mStartDisabled)
        mDisableStartSender.send(false);
    updateStartLeds();
    answer(MSSI::eMSSDeactivate);
    ignoreRunConditions();
}

void CUpperShaftControl::releasePublicParameters()
{
    // Declared outside the block so that the set is destroyed after the mutex is released. The
    // next control to be constructed makes a new set.
    std::unique_ptr<PARI::CPublicParamSetPacker> set;
    {
        std::lock_guard<std::mutex> lock(gSetMutex);
        set = std::move(gPublicParameters);
    }
}

// The line number is the caller's, so the report tells which hook was reached.
void CUpperShaftControl::internalError(int line) { OSSI::assertFailed("cuppershaftcontrol", line); }

void CUpperShaftControl::disableStart()
{
    // Remembered so that the destructor knows it has a lock to give back.
    mStartDisabled = true;
    mDisableStartSender.send(true);
    updateStartLeds();
}

void CUpperShaftControl::enableStart()
{
    mStartDisabled = false;
    traceInfo("enableStart()");
    mDisableStartSender.send(false);
    showStartButtonLeds();
}

// Returns the callback held before the call, but clears it only if it is the one passed in. With A
// held, passing B returns A and leaves it set; passing A returns A and clears it. So nobody
// removes a callback that someone else has set since.
USCI::IUpperShaftControlCB* CUpperShaftControl::resetStartedCB(USCI::IUpperShaftControlCB* callback)
{
    USCI::IUpperShaftControlCB* previous = mStartedCB;
    if (mStartedCB == callback)
        mStartedCB = nullptr;
    return previous;
}

USCI::IUpperShaftControlCB* CUpperShaftControl::resetStoppedCB(USCI::IUpperShaftControlCB* callback)
{
    USCI::IUpperShaftControlCB* previous = mStoppedCB;
    if (mStoppedCB == callback)
        mStoppedCB = nullptr;
    return previous;
}

void CUpperShaftControl::setMaxSpeed(std::uint32_t speed)
{
    // Keeps the request as it was made; the value in force is capped separately in setSpeedLimit.
    mRequestedMaxSpeed = speed;
    setSpeedLimit(speed);
}

// The hooks from here on are not expected at this level. A concrete control has to replace each
// one that its messages can lead to: a mere change of a speed parameter, for example, ends in
// toChangeMaxSpeed.
void CUpperShaftControl::onKickbackPosition(bool) { internalError(__LINE__); }
void CUpperShaftControl::toChangeMaxSpeed() { internalError(__LINE__); }
void CUpperShaftControl::toConditionsFailed() { internalError(__LINE__); }
void CUpperShaftControl::toConditionsOk() { internalError(__LINE__); }
void CUpperShaftControl::toDisableStart() { internalError(__LINE__); }
void CUpperShaftControl::toEnableStart() { internalError(__LINE__); }
void CUpperShaftControl::toMSSAbort() { internalError(__LINE__); }
void CUpperShaftControl::toMSSChange() { internalError(__LINE__); }
// A control without a kickback of its own answers with a stop instead of reporting an error.
void CUpperShaftControl::toMSSKickback() { answerStop(); }
void CUpperShaftControl::toMSSStart() { internalError(__LINE__); }
void CUpperShaftControl::toMSSStop() { internalError(__LINE__); }
void CUpperShaftControl::toMSSStopNozero() { internalError(__LINE__); }
void CUpperShaftControl::toStartAccept() { internalError(__LINE__); }
void CUpperShaftControl::toStop() { internalError(__LINE__); }
void CUpperShaftControl::toTimerReceived() { internalError(__LINE__); }
void CUpperShaftControl::toUMSResultSoftStop() { internalError(__LINE__); }
void CUpperShaftControl::toUMSResultStart() { internalError(__LINE__); }
void CUpperShaftControl::toUMSResultStop() { internalError(__LINE__); }

// Takes the request value as a percentage of the way from the minimum to the maximum speed. With
// 70, 1000 and a value of 50 this gives 70 + 50 * 930 / 100 = 535; 0 gives the minimum and 100 the
// maximum. A fraction is cut off.
std::uint32_t CUpperShaftControl::unlimitedSpeed()
{
    // 64 bits: a maximum near 0x7FFFFFFF times 100 does not fit in 32.
    const std::int64_t minSpeed = mMinMSSSpeed;
    const std::int64_t maxSpeed = getMaxSpeed();
    const std::int64_t speed = minSpeed + static_cast<std::int64_t>(mRequestValue) * (maxSpeed - minSpeed) / 100;
    // The value is not checked against 100. With a minimum of 100, a maximum of 50 and a value of
    // 300 the sum is -50, which would become a huge unsigned speed without the lower bound.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(speed, 0, USCI::kNoSpeedLimit));
}

std::uint32_t CUpperShaftControl::getSpeed() { return unlimitedSpeed(); }

void CUpperShaftControl::setSpeedLimit(std::uint32_t limit)
{
    const std::uint32_t oldLimit = mEffectiveSpeedLimit;
    mEffectiveSpeedLimit = std::min(limit, getMaxSpeed());
    // A new move is needed in two cases. With an old limit of 500 and a commanded speed of 500, a
    // limit of 400 is below what is running. If 800 is wanted, a limit of 600 allows more than the
    // old 500 did. If only 300 is wanted and commanded, 600 changes nothing and no hook is called.
    if (mCommandedSpeed > mEffectiveSpeedLimit || std::min(getSpeed(), mEffectiveSpeedLimit) > oldLimit)
        toChangeMaxSpeed();
}

void CUpperShaftControl::onMachineSoftStopped() { notifyStopped(true); }
void CUpperShaftControl::onMachineStarted() { notifyStarted(); }
void CUpperShaftControl::onMachineStopped() { notifyStopped(false); }

void CUpperShaftControl::notifyStarted()
{
    // The owner is told before the state message goes out. No callback need be set.
    if (mStartedCB != nullptr)
        mStartedCB->onStarted();
    mStateSender.send(true, false);
}

void CUpperShaftControl::notifyStopped(bool softStop)
{
    if (mStoppedCB != nullptr)
        mStoppedCB->onStopped(softStop);
    // The flags are running and soft stop: true, false while running, false, true after a soft
    // stop and false, false after a hard one.
    mStateSender.send(false, softStop);
}

void CUpperShaftControl::sendMove(
    const char* window, std::int32_t direction, std::uint32_t rotations, std::uint32_t speed, bool softStop)
{
    // The number of the new move replaces the old one, so from here on results of the earlier move
    // no longer count as this control's own.
    mMotionRequestId
        = static_cast<std::int32_t>(mMoveSender.send(std::string(window), softStop, direction, rotations, speed));
}

void CUpperShaftControl::sendUnstoredMove(
    const char* window, std::int32_t direction, std::uint32_t rotations, std::uint32_t speed)
{
    // The number is dropped on purpose of the match in the result handler: reports on this move do
    // not count as the control's own. If its number is higher than the stored one, its end still
    // arrives there as the end of a later motion.
    mMoveSender.send(std::string(window), false, direction, rotations, speed);
}

void CUpperShaftControl::setStartScriptVariable(const std::string& name, double value)
{
    // Without a loaded start script the value is dropped silently.
    if (mStartScript)
        mStartScript->setVariable(name, value);
}

void CUpperShaftControl::moveAtSpeed(std::uint32_t rotations)
{
    const std::uint32_t speed = std::min(getSpeed(), mEffectiveSpeedLimit);
    sendMove("", 1, rotations, speed);
    // setSpeedLimit compares a new limit with this value to see whether the running move is too
    // fast.
    mCommandedSpeed = speed;
}

void CUpperShaftControl::readStopWindow()
{
    bool up = false;
    PARI::getBoolParameterValue(getStopPositionParameter(), up);
    // The lower position is used when the read supplies no value.
    mStopWindow = up ? kNeedleStopTop : kNeedleStopBottom;
}

PARI::PARAM_ID CUpperShaftControl::getStopPositionParameter() const { return PARI::SEW_NEEDLE_STOP_POSITION_IS_UP; }

void CUpperShaftControl::moveToStopPosition(bool readStopPosition)
{
    // Without a fresh read the move uses the window chosen earlier, which is the top one after
    // moveToBigWindow.
    if (readStopPosition)
        readStopWindow();
    sendMove(mStopWindow, 1, 1, mPosSpeed);
    mCommandedSpeed = mPosSpeed;
}

void CUpperShaftControl::moveToBigWindow()
{
    // The move itself goes to the big window; this prepares a later moveToStopPosition(false),
    // which then ends at the top.
    mStopWindow = kNeedleStopTop;
    sendMove(kBigWindow, 0, 0, mPosSpeed);
    mCommandedSpeed = mPosSpeed;
}

void CUpperShaftControl::moveToNeedleUpSlow()
{
    sendMove(kNeedleStopTop, 0, 0, 55);
    mCommandedSpeed = mPosSpeed;
}

void CUpperShaftControl::moveKickback()
{
    // Without a position check the shaft counts as outside the window, and the move goes to the
    // bottom stop.
    const bool inWindow = mKickbackCheck != nullptr && mKickbackCheck->isInWindow();
    sendMove(inWindow ? kNeedleStopTop : kNeedleStopBottom, 1, 0, mPosSpeed);
}

// Names the latest request received. An answer given after a newer request has come in therefore
// carries the newer number.
void CUpperShaftControl::answer(std::int32_t state) { mResultSender.send(mRequestId, state); }

void CUpperShaftControl::answerActivated() { answer(MSSI::eMSSActivate); }

// The outcome comes back later as a condition-set result, which is matched by the same set name
// that is sent here.
void CUpperShaftControl::checkStartConditions() { mCheckSender.send(mStartConditionSet, false); }
void CUpperShaftControl::assertStartConditions() { mAssertSender.send(mStartConditionSet, false); }
void CUpperShaftControl::ignoreStartConditions() { mIgnoreSender.send(mStartConditionSet); }
void CUpperShaftControl::assertRunConditions() { mAssertSender.send(mRunConditionSet, false); }
void CUpperShaftControl::assertKickbackConditions() { mAssertSender.send(mKickbackConditionSet, false); }
void CUpperShaftControl::ignoreRunConditions() { mIgnoreSender.send(mRunConditionSet); }
void CUpperShaftControl::ignoreKickbackConditions() { mIgnoreSender.send(mKickbackConditionSet); }
void CUpperShaftControl::checkKickbackConditions() { mCheckSender.send(mKickbackConditionSet, false); }

// Writes all three LEDs in each call, so nothing stays lit from an earlier pattern. The helpers
// below light at most one of them.
void CUpperShaftControl::sendLeds(bool led3, bool led4, bool led5)
{
    mLedSender.send(kStartLed, led3);
    mLedSender.send(kStartButtonLed, led4);
    mLedSender.send(kStartDisabledLed, led5);
}

void CUpperShaftControl::updateStartLeds() { sendLeds(isStartButtonEnabled(), false, false); }
void CUpperShaftControl::showStartButtonLeds() { sendLeds(false, isStartButtonEnabled(), false); }
void CUpperShaftControl::showStartDisabledLeds() { sendLeds(false, false, true); }
void CUpperShaftControl::switchLedsOff() { sendLeds(false, false, false); }

void CUpperShaftControl::loadScript(std::unique_ptr<CMDI::CCmdExecuter>& script, const char* member)
{
    // Absent for the life of the control when it does not load.
    auto executer = std::make_unique<CMDI::CCmdExecuter>(mThread);
    // The part after the bar is the member inside the archive, as in
    // startupscripts.zip|_action_startusc.xml. The target is assigned on success only.
    if (executer->loadScriptFile(std::string("startupscripts.zip|") + member))
        script = std::move(executer);
}

void CUpperShaftControl::loadStartKickbackScript() { loadScript(mStartKickbackScript, "_action_startkickback.xml"); }
void CUpperShaftControl::loadResumeScript() { loadScript(mResumeScript, "_action_resumeusc.xml"); }
void CUpperShaftControl::loadStartScript() { loadScript(mStartScript, "_action_startusc.xml"); }
void CUpperShaftControl::loadStopScript() { loadScript(mStopScript, "_action_stopusc.xml"); }

// The result tells whether there was a script to execute, not how it ended, so a caller can go on
// without one when it gets false.
bool CUpperShaftControl::runScript(const std::unique_ptr<CMDI::CCmdExecuter>& script)
{
    if (!script)
        return false;
    script->executeScript(this, false);
    return true;
}

// Not part of the constructor: a control that does not call this has no observer, and motion
// results then cause no started or stopped notification from here.
void CUpperShaftControl::createMachineStateObserver()
{
    mObserver = std::make_unique<CMachineStateObserver>(*this, mThread);
}

void CUpperShaftControl::onMessage(const MSSI::CMsgMSSSet& message)
{
    // Stored before any hook runs, because answers use the number and getSpeed uses the value.
    mRequestId = static_cast<std::int32_t>(message.getSequenceNumber());
    mRequestState = message.mState;
    mRequestValue = message.mValue;
    switch (message.mState) {
    case MSSI::eMSSStop:
        toMSSStop();
        break;
    case MSSI::eMSSStartFC:
    case MSSI::eMSSStartSU:
        toMSSStart();
        break;
    case MSSI::eMSSChange:
        toMSSChange();
        break;
    case MSSI::eMSSKickback:
        // One request type covers both ends of a kickback: any value but 0 begins it, 0 ends it.
        if (message.mValue != 0)
            toMSSKickback();
        else
            toMSSKickbackEnd();
        break;
    case MSSI::eMSSStopNozero:
        toMSSStopNozero();
        break;
    case MSSI::eMSSAbort:
        toMSSAbort();
        break;
    default:
        // Not a request to this control.
        break;
    }
}

void CUpperShaftControl::onMessage(const UMSI::CMsgUMSResult& message)
{
    traceInfo("Actual ID " + std::to_string(mMotionRequestId) + " Id: " + std::to_string(message.mId)
        + " State: " + std::to_string(message.mState) + " Reason: " + std::to_string(message.mReason));
    if (message.mId == mMotionRequestId) {
        mLastMotionReason = message.mReason;
        // Has to be tested before the general case of state -1. Being replaced by another sender
        // means lost control, not a stop, and the observer is left as it is.
        if (message.mState == -1 && message.mReason == kReasonReplaced) {
            toUMSControlLost();
        } else if (message.mState == -1) {
            // In the stop cases the chart's hook runs first and the observer after it, so the
            // control has already reacted when the owner's callback and the state message follow.
            toUMSResultStop();
            if (mObserver)
                mObserver->toStop();
        } else if (message.mState == 0 && message.mReason == kReasonSoftStop) {
            toUMSResultSoftStop();
            if (mObserver)
                mObserver->toSoftStop();
        } else if (message.mState == 0) {
            toUMSResultStop();
            if (mObserver)
                mObserver->toStop();
        } else if (message.mState == 1 && mObserver) {
            mObserver->toRun();
        }
    }
    // A later motion of another sender that ended also ends this run.
    if (message.mId > mMotionRequestId && message.mState == 0 && message.mReason != kReasonSoftStop) {
        toUMSResultStop();
        if (mObserver)
            mObserver->toStop();
    }
}

void CUpperShaftControl::onMessage(const CCVI::CMsgCCVConditionSetResult& message)
{
    // Start and kickback sets lead to the same two hooks, so the chart has to know from its state
    // which check was answered. For the run set only a failure matters. If it shares its name with
    // one of the others, this branch takes the result.
    if (message.mConditionName == mStartConditionSet || message.mConditionName == mKickbackConditionSet) {
        if (message.mOk)
            toConditionsOk();
        else
            toConditionsFailed();
    } else if (message.mConditionName == mRunConditionSet && !message.mOk) {
        toConditionsFailed();
    }
}

void CUpperShaftControl::onMessage(const MSSI::CMsgMSSToggleStopPosition&) {}

void CUpperShaftControl::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter)
        return;
    switch (parameter->getId()) {
    case PARI::SEW_MAX_SPEED:
    case PARI::ZEL_SPEED_LIMIT:
    case PARI::SEW_SPEED_LIMIT:
    case PARI::EBY_SPEED_LIMIT:
    case PARI::ZEL_PRESSER_FOOT_SPEED_MAX:
        // The new value is not passed on; the hook has to work out the speed again. These changes
        // can come at any time, also while the machine stands.
        toChangeMaxSpeed();
        break;
    case PARI::ZEL_PRESSER_FOOT_IS_UP: {
        bool up = false;
        // Reads the current value back instead of taking it from the message. If that fails,
        // neither hook is called.
        if (PARI::getBoolParameterValue(PARI::ZEL_PRESSER_FOOT_IS_UP, up)) {
            if (up)
                toPresserFootIsUp();
            else
                toPresserFootIsDown();
        }
        break;
    }
    default:
        break;
    }
}

void CUpperShaftControl::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    // Any submode but 0 counts as entering, so a change from 1 to 2 calls toEnterSubmode again
    // without a leave in between.
    if (message.mSubMode != 0)
        toEnterSubmode();
    else
        toLeaveSubmode();
}

void CUpperShaftControl::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::SEW_MIN_SPEED)
        return;
    // A request without a value in the temporary layer is ignored without a trace.
    PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    if (value == nullptr)
        return;
    // A request from outside may hold anything.
    if (!value->convertsTo(PARI::LONG)) {
        traceError("SEW_MIN_SPEED: the change request holds no number");
        return;
    }
    mMinMSSSpeed = static_cast<std::uint32_t>(value->getInt());
    // As the owner, the control confirms the change after storing it. No move is sent here, so the
    // new minimum takes effect when a speed is next worked out: at half value and a maximum of
    // 1000, going from 70 to 100 raises 535 to 550.
    mChangedSender.send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_MIN_SPEED, new PARI::CVariant(static_cast<std::int32_t>(mMinMSSSpeed)))));
}

void CUpperShaftControl::requestStopPosition(bool up)
{
    // Sends a request and leaves mStopWindow alone; the window follows when readStopWindow next
    // reads the parameter.
    requestBoolParameter(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, up);
}

void CUpperShaftControl::requestBoolParameter(PARI::PARAM_ID id, bool value) { mChangeSender.sendBool(id, value); }

void CUpperShaftControl::onMessage(const MSGI::CMsgTimer&) { toTimerReceived(); }

void CUpperShaftControl::describe(SERI::ISerContext& sink)
{
    // The attributes point straight at the members, so loading through this description overwrites
    // them. The names are the link to the stored data; after a renaming, values saved under the
    // old name would no longer be found.
    SERI::CSimpleAttribute<std::uint32_t> minSpeed("MinMSSSpeed", &mMinMSSSpeed, false);
    sink.addSimpleAttribute(minSpeed);
    SERI::CSimpleAttribute<std::uint32_t> posSpeed("PosSpeed", &mPosSpeed, false);
    sink.addSimpleAttribute(posSpeed);
    SERI::CSimpleAttribute<std::uint32_t> fadingSpeed("FadingSpeed", &mFadingSpeed, false);
    sink.addSimpleAttribute(fadingSpeed);
    SERI::CSimpleAttribute<std::int32_t> waitStart("WaitStartMs", &mWaitStartMs, false);
    sink.addSimpleAttribute(waitStart);
    SERI::CSimpleAttribute<bool> stopImmediate(
        "StopImmediateAtConditionFailed", &mStopImmediateAtConditionFailed, false);
    sink.addSimpleAttribute(stopImmediate);
}

} // namespace USC

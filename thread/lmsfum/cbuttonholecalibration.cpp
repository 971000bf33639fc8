/*
 * Finds the lowest sensitivity of channels A and B at which the pulse counter still reacts to work
 * feed moves, and stores both with a correction. Messages, the interrupt and the storage answer
 * become events for the chart, whose states call the methods below it. A run passes the condition
 * check and the stepper range, then loops through stepEntry(), the move, a delay and evaluate(),
 * with mPhase choosing what to change. mDone and mFailed carry the outcome back to the chart.
 * start() must come first, as it loads the configuration and finds the counter.
 */
#include "thread/lmsfum/cbuttonholecalibration.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "persistence/plai/ireceivedatacb.h"
#include "thread/lmsfum/clmsfumconfiguration.h"
#include "thread/lmsfum/csensitivityadjust.h"
#include "thread/lmsfum/lmsfumevents.h"
#include "thread/lmsfum/lmsfumtrace.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

namespace LMSFum {

namespace {

    // The store's answer; not one of the system's events.
    class evLMSFumStored : public CCalibrationEvent<evLMSFumStored, 9> {
    public:
        ZEL_EVENT(evLMSFumStored)
        explicit evLMSFumStored(bool stored)
            : mStored(stored)
        {
        }
        bool mStored;
    };

    // Completion events carry the null id. running checks its flags on these and leaves other
    // events alone.
    bool isCompletion(const OMEvent& ev) { return ev.getId() == OMNullEventId; }

    void traceError(const std::string& text) { getTraceArea().traceText(TCSI::eTraceError, text); }

    // Values sent by respond(): 1 when measuring begins, 3 once the new values are stored, 4 after
    // a cancel, a failed run or a failed store.
    constexpr std::int32_t eTestRunning = 1;
    constexpr std::int32_t eTestPassed = 3;
    constexpr std::int32_t eTestFailed = 4;

} // namespace

// The store's answer comes from the storage handler's thread, possibly after
// the calibration has ended: the link is cut then and the answer dropped.
class CButtonHoleCalibration::CStoreLink {
public:
    explicit CStoreLink(CButtonHoleCalibration* target)
        : mTarget(target)
    {
    }
    // Takes the same lock as answer(), so it waits for an answer that is just being posted. Once
    // it returns, the target is not used again.
    void cut()
    {
        std::lock_guard lock(mMutex);
        mTarget = nullptr;
    }
    void answer(bool stored)
    {
        std::lock_guard lock(mMutex);
        if (mTarget != nullptr)
            mTarget->post(new evLMSFumStored(stored));
    }

private:
    std::mutex mMutex;
    CButtonHoleCalibration* mTarget;
};

namespace {

    // Holds a share in the link, so the link stays alive when the answer comes after the
    // calibration is gone. The link's type is hidden behind void*, and the function passed in must
    // cast it back to the right one.
    class CStoreAnswer : public PLAI::IReceiveDataCB {
    public:
        explicit CStoreAnswer(std::shared_ptr<void> link, void (*answer)(void*, bool))
            : mLink(std::move(link))
            , mAnswer(answer)
        {
        }
        void signalResult(void*) override {}
        // Called once; the answer deletes itself.
        void signalStatus(std::int32_t status) override
        {
            // Any status but success counts as not stored. The delete comes last because it also
            // gives up the share in the link, and it requires that the object was made with new.
            mAnswer(mLink.get(), status == PLAI::kStatusSuccess);
            delete this;
        }

    private:
        std::shared_ptr<void> mLink;
        void (*mAnswer)(void*, bool);
    };

} // namespace

// The states decide when to go on and the owner's methods, reached through o(), do the work.
// Time-outs and events drive the leaves, while running and the root handle what concerns several
// of them.
struct CButtonHoleCalibration::Chart : OMChart<CButtonHoleCalibration, Chart> {
    using OMChart::OMChart;

    // A mode change ends the calibration in whatever state it is.
    class CButtonHoleCalibration_ROOT : public Root {
    public:
        using Root::Root;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // In waitForTerminate the end is already under way, so a further terminate event is
            // left unconsumed.
            if (ev.getId() == evTerminateCalibration::kId && !chart().waitForTerminate.isActive())
                return chart().goTerminate();
            return OMTakeResult::NotConsumed;
        }
    };

    class CButtonHoleCalibration_idle : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // Counterpart of enableFilter() below: the filter is switched on when a run leaves
            // idle and off when the run comes back here. Both look at the same configuration flag.
            if (o().mConfiguration.mFilterCircuitEnable)
                o().mAdjust.disableFilter();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // No other state takes this event, so a start command during a run has no effect.
            if (ev.getId() == evLMSFumCheckPreconditions::kId) {
                return go(chart().started, [this] {
                    if (o().mConfiguration.mFilterCircuitEnable)
                        o().mAdjust.enableFilter();
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CButtonHoleCalibration_started : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // The answer comes back through onMessage() as evLMSFumConditionsValid or
            // evLMSFumConditionNotValid. There is no time-out here, so the state lasts until an
            // answer, a cancel or a terminate.
            o().CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender::send(std::string(kConditionSet), false);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evLMSFumConditionsValid::kId:
                return go(chart().conditionsValid, [this] {
                    // The range comes from the last reported feed state, not from a new request.
                    // It is posted as an event so that ConditionsValid handles it.
                    const auto last = FFYI::CMsgFFYWorkFeedStateChanged::getLastState();
                    if (last.get() == nullptr) {
                        ZEL_ASSERT(false);
                        return;
                    }
                    const FFYI::CStepMapping mapping = last->getMapping();
                    // The origin shifts both ends alike: -200 to 200 with an origin of 50 becomes
                    // -150 to 250, and the stroke stays 400.
                    o().post(new evLMSFumStepperRangeIs(
                        mapping.mMinSteps + mapping.mStepOrg, mapping.mMaxSteps + mapping.mStepOrg));
                });
            case evLMSFumCalibrationCanceled::kId:
                return go(chart().idle, [this] { o().respond(eTestFailed); });
            // Unlike the cancel above, this way back to idle sends no test response.
            case evLMSFumConditionNotValid::kId:
                return go(chart().idle);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CButtonHoleCalibration_ConditionsValid : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLMSFumCalibrationCanceled::kId)
                return go(chart().idle, [this] { o().respond(eTestFailed); });
            if (ev.getId() == evLMSFumStepperRangeIs::kId) {
                const auto& range = static_cast<const evLMSFumStepperRangeIs&>(ev);
                return go(chart().running, [this, &range] {
                    // stepEntry() moves to plus and minus the half stroke. The division drops a
                    // remainder: -150 to 250 gives 400 and 200, a range of 401 also gives 200.
                    o().mStrokeRange = range.mHighest - range.mLowest;
                    o().mHalfStroke = o().mStrokeRange / 2;
                    o().respond(eTestRunning);
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // done and failed are tested after every step inside.
    class CButtonHoleCalibration_running : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().runStart(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!isCompletion(ev))
                return OMTakeResult::NotConsumed;
            // doneEntry() sets one of the two flags; evaluate() and the failed state set mFailed.
            // Without this check the loop of calibrating and delay would go on. On success the
            // feed is told to calibrate again on the way to storing.
            if (o().mDone)
                return go(chart().storing, [this] { o().FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender::send(0); });
            if (o().mFailed)
                return go(chart().rootCalibrating);
            return OMTakeResult::NotConsumed;
        }
    };

    class CButtonHoleCalibration_waitForFFYInitialization : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Time for the feed after the calibrate message sent by runStart(). Move reports in this
        // time are not consumed, so they cannot pass for the end of a measuring step.
        unsigned timeoutMs() const override { return 1000; }
        OMTakeResult onTimeout() override
        {
            return go(chart().calibrating, [this] { o().move(0); });
        }
    };

    class CButtonHoleCalibration_calibrating : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Runs on each entry, also when delay leads back here, so one entry is one measuring step.
        void entryAction() override { o().stepEntry(); }
        // Limit for the report that the move has ended. Without it a feed that stays silent would
        // hold the run here.
        unsigned timeoutMs() const override { return 5000; }
        OMTakeResult onTimeout() override
        {
            return go(chart().failed, [] { traceError("FFY motion failed"); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLMSOnMoveDone::kId)
                return go(chart().delay);
            return OMTakeResult::NotConsumed;
        }
    };

    class CButtonHoleCalibration_delay : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // A delay of 0 still waits one tick: a state without a time-out
        // would never end.
        unsigned timeoutMs() const override
        {
            return static_cast<unsigned>(std::max<std::int32_t>(o().mConfiguration.mCalibrationDelayMs, 1));
        }
        OMTakeResult onTimeout() override
        {
            // A failure also gives false: calibrating is then entered once more, and running
            // leaves through its check of mFailed.
            if (o().evaluate())
                return go(chart().done);
            return go(chart().calibrating);
        }
    };

    class CButtonHoleCalibration_done : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().doneEntry(); }
    };

    class CButtonHoleCalibration_failed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // This state has no way out of its own. The flag makes running go to ROOT_calibrating.
        void entryAction() override { o().mFailed = true; }
    };

    // Waits for the store's answer, at most kStoreLimitMs.
    class CButtonHoleCalibration_storing : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().storeResult(); }
        unsigned timeoutMs() const override { return kStoreLimitMs; }
        OMTakeResult onTimeout() override
        {
            // Treated like a failed store. If the answer arrives later, idle does not consume it.
            return go(chart().idle, [this] { o().onStored(false); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLMSFumStored::kId) {
                const bool stored = static_cast<const evLMSFumStored&>(ev).mStored;
                return go(chart().idle, [this, stored] { o().onStored(stored); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CButtonHoleCalibration_ROOT_calibrating : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Reached when running ends with mFailed. The failed response is held back for this
        // second, and a new start command is not taken until idle is reached.
        unsigned timeoutMs() const override { return 1000; }
        OMTakeResult onTimeout() override
        {
            return go(chart().idle, [this] { o().respond(eTestFailed); });
        }
    };

    class CButtonHoleCalibration_waitForTerminate : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Its receivers are gone: nothing reaches it any more.
        void entryAction() override
        {
            // The channels are cut before the event is posted. Events queued earlier come first
            // and are not consumed here, so they are used up before the chart ends.
            o().CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver::detachFromChannel();
            o().FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver::detachFromChannel();
            o().SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver::detachFromChannel();
            o().post(new evLMSFumUnregistered);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLMSFumUnregistered::kId)
                return terminate();
            return OMTakeResult::NotConsumed;
        }
    };

    // Looks for the active leaf, because the change of state has to start from it. The list must
    // name each leaf except waitForTerminate: if one were missing, the terminate event would be
    // consumed there without any effect. running is not listed, since one of its children is the
    // active leaf.
    OMTakeResult goTerminate()
    {
        // From the active leaf: exits up to the root.
        for (OMState* state :
            { static_cast<OMState*>(&idle), static_cast<OMState*>(&started), static_cast<OMState*>(&conditionsValid),
                static_cast<OMState*>(&waitForFFYInitialization), static_cast<OMState*>(&calibrating),
                static_cast<OMState*>(&delay), static_cast<OMState*>(&done), static_cast<OMState*>(&failed),
                static_cast<OMState*>(&storing), static_cast<OMState*>(&rootCalibrating) })
            if (state->isActive()) {
                owner().changeState(*state, waitForTerminate);
                break;
            }
        return OMTakeResult::Consumed;
    }

    // The order matters: members are built as declared, and each state is given a reference to its
    // parent, so root and running stand before their children.
    CButtonHoleCalibration_ROOT root { *this };
    CButtonHoleCalibration_idle idle { *this, root, "idle", OMInitial };
    CButtonHoleCalibration_started started { *this, root, "started" };
    CButtonHoleCalibration_ConditionsValid conditionsValid { *this, root, "ConditionsValid" };
    CButtonHoleCalibration_running running { *this, root };
    CButtonHoleCalibration_waitForFFYInitialization waitForFFYInitialization { *this, running,
        "waitForFFYInitialization", OMInitial };
    CButtonHoleCalibration_calibrating calibrating { *this, running, "calibrating" };
    CButtonHoleCalibration_delay delay { *this, running, "delay" };
    CButtonHoleCalibration_done done { *this, running, "done" };
    CButtonHoleCalibration_failed failed { *this, running, "failed" };
    CButtonHoleCalibration_storing storing { *this, root, "storing" };
    CButtonHoleCalibration_ROOT_calibrating rootCalibrating { *this, root, "ROOT_calibrating" };
    CButtonHoleCalibration_waitForTerminate waitForTerminate { *this, root, "waitForTerminate" };
};

CButtonHoleCalibration::CButtonHoleCalibration(
    OMThread* thread, CLMSFumConfiguration& configuration, CSensitivityAdjust& adjust)
    : OMReactive(thread)
    , mConfiguration(configuration)
    , mAdjust(adjust)
    , mStoreLink(std::make_shared<CStoreLink>(this))
{
    mChart.make(*this);
}

CButtonHoleCalibration::~CButtonHoleCalibration()
{
    // Comes first, so that the storage thread cannot post to an object that is being taken down.
    mStoreLink->cut();
    // The result is held until the end of this body.
    const auto step = leaveQueue();
}

// Also called on the storage handler's thread through CStoreLink, so it should do no more than
// queue the event and leave the calibration's state to the chart.
void CButtonHoleCalibration::post(OMEvent* ev)
{
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CButtonHoleCalibration::start(SYMI::CConfirmationTokenPtr token)
{
    if (!startBehavior())
        ZEL_ASSERT(false);
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Without the stored configuration the token fails, and neither the counter nor the parameters
    // are set up.
    if (persistence == nullptr || !persistence->loadObject(mConfiguration)) {
        if (token)
            token->fail();
        return;
    }
    mCoarseA = mConfiguration.getSensitivityA();
    mCoarseB = mConfiguration.getSensitivityB();
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr) {
        mCounter = IOPI::asDigitalInput(points->getIOPoint("diLmsAbCounter"));
        // Second name, tried when the first gives no digital input.
        if (mCounter == nullptr)
            mCounter = IOPI::asDigitalInput(points->getIOPoint("diLmsCount"));
    }
    // A missing counter does not stop start(). signalCheck() then reports no signal, so a run
    // fails after its fifth ramp.
    if (mCounter == nullptr) {
        ZEL_ASSERT(false);
    } else {
        mCounter->startup();
        mCounter->enable();
    }
    mLargestOutput = mAdjust.getMaxValue();
    // Both parameters range from 0 to the largest output and begin with the stored sensitivity.
    // onStored() gives them new defaults after a run.
    mSensitivityA.reset(new PARI::CParameter(PARI::ZEL_LMS_CHANNEL_A_SENSITIVITY, new PARI::CVariant(mCoarseA),
        new PARI::CVariant(0), new PARI::CVariant(mLargestOutput)));
    mSensitivityB.reset(new PARI::CParameter(PARI::ZEL_LMS_CHANNEL_B_SENSITIVITY, new PARI::CVariant(mCoarseB),
        new PARI::CVariant(0), new PARI::CVariant(mLargestOutput)));
    mSignalAdjustDelay = mConfiguration.mSignalAdjustDelay;
    mCalibrateStepperSinglePeriod = mConfiguration.mCalibrateStepperSinglePeriod;
}

void CButtonHoleCalibration::terminate(SYMI::CConfirmationTokenPtr token)
{
    // Only queues the request. This call returns without waiting for the chart to reach its end.
    post(new evTerminateCalibration);
    token.reset();
}

void CButtonHoleCalibration::onMessage(const SRCI::CMsgSRCTestCommand& message)
{
    switch (message.getCommand()) {
    case SRCI::CMsgSRCTestCommand::eStart:
        post(new evLMSFumCheckPreconditions);
        break;
    // Taken in started and ConditionsValid only. Once measuring has begun, a stop command does not
    // end the run.
    case SRCI::CMsgSRCTestCommand::eStop:
        post(new evLMSFumCalibrationCanceled);
        break;
    default:
        traceError("does not know how to handle this command )");
        break;
    }
}

void CButtonHoleCalibration::onMessage(const CCVI::CMsgCCVConditionSetResult& message)
{
    // A result for another condition set must not move the chart on.
    if (message.mConditionName != kConditionSet)
        return;
    if (message.mOk)
        post(new evLMSFumConditionsValid);
    else
        post(new evLMSFumConditionNotValid);
}

// The content is not read: any reported change of the feed state counts as the end of the move,
// just as the interrupt below does. Outside calibrating the event is not consumed.
void CButtonHoleCalibration::onMessage(const FFYI::CMsgFFYWorkFeedStateChanged&) { post(new evLMSOnMoveDone); }

void CButtonHoleCalibration::onInterrupt() { post(new evLMSOnMoveDone); }

// Tells whether enough pulses came since the previous call. stepEntry() calls it to set a new
// base, evaluate() to get the result. The direction of counting does not matter: from 100 to 97 is
// 3 pulses. A change that is too small still becomes the new base, so small changes do not add up
// over several calls.
bool CButtonHoleCalibration::signalCheck()
{
    std::int32_t value = 0;
    // A failed read counts as no signal and leaves the old base in place.
    if (mCounter == nullptr || !mCounter->getValue(value)) {
        ZEL_ASSERT(false);
        return false;
    }
    if (value == mLastCount)
        return false;
    const std::int32_t last = mLastCount;
    mLastCount = value;
    return std::abs(value - last) >= kSignalPulses;
}

void CButtonHoleCalibration::setA(std::int32_t value) { mAdjust.setSensitivityA(value); }

void CButtonHoleCalibration::setB(std::int32_t value) { mAdjust.setSensitivityB(value); }

void CButtonHoleCalibration::move(std::int32_t steps)
{
    FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender::send(steps, 1);
}

void CButtonHoleCalibration::respond(std::int32_t response)
{
    SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender::send(response);
}

// Clears what the run before left behind. The fine values need no reset, because evaluate() sets
// them from the coarse ones before they are first used, and stepEntry() renews the counter base.
void CButtonHoleCalibration::runStart()
{
    mDone = false;
    mFailed = false;
    mPhase = eCS_InitSensitivity;
    traceInfo("calibrationState set to eCS_InitSensitivity");
    mCoarseA = 0;
    mCoarseB = 0;
    traceInfo("Value for Signal A : " + std::to_string(mCoarseA));
    traceInfo("Value for Signal B : " + std::to_string(mCoarseB));
    setA(0);
    setB(0);
    FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender::send(0);
    // The first move goes to the negative side.
    mDirection = false;
    mAttempts = 0;
}

// One measuring step: change the sensitivity, renew the counter base, then start the move. In this
// order the pulses that evaluate() sees belong to the new setting.
void CButtonHoleCalibration::stepEntry()
{
    switch (mPhase) {
    case eCS_InitSensitivity:
        // Both channels rise together, 20, 40, 60 and so on, until the counter reacts.
        mCoarseA += 20;
        mCoarseB += 20;
        setA(mCoarseA);
        setB(mCoarseB);
        break;
    case eCS_CoraseAdjustA:
        // After a first signal at 60 the search starts from 70 and tries 65, 60, 55, while channel
        // B stays at 70.
        mFineA -= 5;
        setA(mFineA);
        break;
    case eCS_FineAdjustA:
        // Climbs from the value at which the signal was lost. If that was 50, it tries 51, 52, 53
        // until the signal is back.
        mFineA += 1;
        setA(mFineA);
        break;
    case eCS_CoraseAdjustB:
        mFineB -= 5;
        setB(mFineB);
        break;
    case eCS_FineAdjustB:
        mFineB += 1;
        setB(mFineB);
        break;
    default:
        ZEL_ASSERT(false);
        break;
    }
    // The result is not needed here; the call is made to renew mLastCount.
    signalCheck();
    // The targets alternate: with a half stroke of 200 they are -200, 200, -200. From the second
    // step on each move crosses the whole stroke.
    move(mDirection ? mHalfStroke : -mHalfStroke);
    mDirection = !mDirection;
}

// Judges the step just made and sets the phase for the next one. The result is true only when
// channel B has been found in the last phase. A failure sets mFailed and returns false like an
// unfinished search.
bool CButtonHoleCalibration::evaluate()
{
    const bool signal = signalCheck();
    switch (mPhase) {
    case eCS_InitSensitivity:
        if (signal) {
            // A first signal at 60 makes 70 the starting point for both channels. The coarse value
            // is kept as well, as the setting for the channel that is not being tuned.
            mCoarseA += 10;
            mCoarseB += 10;
            mFineA = mCoarseA;
            mFineB = mCoarseB;
            setA(mFineA);
            setB(mFineB);
            mPhase = eCS_CoraseAdjustA;
            traceInfo("calibrationState set to eCS_CoraseAdjustA");
        } else if (mCoarseA > kHighest) {
            // The ramp has passed kHighest without a signal. The next step begins again at 20, and
            // the fifth such ramp fails the run.
            ++mAttempts;
            mCoarseA = 0;
            mCoarseB = 0;
            if (mAttempts >= 5) {
                traceError("no LMS Signal detected");
                mFailed = true;
            }
        }
        return false;
    case eCS_CoraseAdjustA:
        if (signal) {
            // The value falls in steps of 5 and still gives a signal. 10 is accepted, so the
            // search fails at 5.
            if (mFineA < 10) {
                traceError("Sensitivity of channel A is to low");
                mFailed = true;
            }
        } else {
            mPhase = eCS_FineAdjustA;
            traceInfo("calibrationState set to eCS_FineAdjustA");
        }
        return false;
    case eCS_FineAdjustA:
        if (signal) {
            // Channel A goes back to its coarse value, at which the counter reacted, while B is
            // lowered. Its result stays in mFineA.
            setA(mCoarseA);
            mPhase = eCS_CoraseAdjustB;
            traceInfo("calibrationState set to eCS_CoraseAdjustB");
        } else if (mFineA > kHighest) {
            traceError("Sensitivity of channel A is to high");
            mFailed = true;
        }
        return false;
    case eCS_CoraseAdjustB:
        if (signal) {
            if (mFineB < 10) {
                traceError("Sensitivity of channel B is to low");
                mFailed = true;
            }
        } else {
            mPhase = eCS_FineAdjustB;
            traceInfo("calibrationState set to eCS_FineAdjustB");
        }
        return false;
    case eCS_FineAdjustB:
        if (signal) {
            // A was still at its coarse value, whereas B already stands at mFineB.
            setA(mFineA);
            traceInfo("calibration succeeded");
            return true;
        }
        if (mFineB > kHighest) {
            traceError("Sensitivity of channel B is to high");
            mFailed = true;
        }
        return false;
    default:
        ZEL_ASSERT(false);
        return false;
    }
}

void CButtonHoleCalibration::doneEntry()
{
    // Added as unsigned, so one comparison also catches a sum below zero. 53 and 10 give 63, but
    // 53 and -60 wrap to 4294967289, which is above any kHighest. Only channel A is tested here.
    const auto corrected
        = static_cast<std::uint32_t>(mConfiguration.mCalibrationCorrection) + static_cast<std::uint32_t>(mFineA);
    if (corrected > static_cast<std::uint32_t>(kHighest))
        mFailed = true;
    else
        mDone = true;
    // The feed returns to step 0 whether the result was accepted or not.
    move(0);
}

void CButtonHoleCalibration::storeResult()
{
    const std::int32_t correction = mConfiguration.mCalibrationCorrection;
    const auto correct = [correction](std::int32_t& fine, const char* text) {
        // With a correction of 10 a fine value of 53 becomes 63, provided that is below kHighest.
        // A sum that reaches or passes the limit is replaced by kHighest.
        if (static_cast<std::uint32_t>(correction) + static_cast<std::uint32_t>(fine)
            >= static_cast<std::uint32_t>(kHighest)) {
            fine = kHighest;
        } else {
            traceInfo(std::string(text) + " " + std::to_string(correction));
            fine += correction;
        }
    };
    correct(mFineA, "increase finalSensitivityA by Offset");
    setA(mFineA);
    correct(mFineB, "increase finalSensitivityB by Offset");
    setB(mFineB);
    traceInfo("calibration done: values (A, B)" + std::to_string(mFineA) + ", " + std::to_string(mFineB));
    // The configuration object takes the new values before the outcome of the store is known. A
    // failed store does not take them back.
    mConfiguration.storeSensitivityA(mFineA);
    mConfiguration.storeSensitivityB(mFineB);
    mConfiguration.storeCalibrationDone(true);
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr) {
        // Posted, not handled on the spot, so that storing leaves through the same event as with
        // an answer from the store.
        post(new evLMSFumStored(false));
        return;
    }
    persistence->storeObject(mConfiguration,
        new CStoreAnswer(mStoreLink, [](void* link, bool stored) { static_cast<CStoreLink*>(link)->answer(stored); }));
}

// Ends the run with its one final response. If the store failed, the parameters keep their old
// defaults and no change is sent.
void CButtonHoleCalibration::onStored(bool stored)
{
    if (!stored) {
        traceError("LMS Adjustment-Values not stored");
        respond(eTestFailed);
        return;
    }
    // The new defaults are set and announced before the passed response goes out.
    mSensitivityA->setDefaultValue(new PARI::CVariant(mFineA));
    mSensitivityB->setDefaultValue(new PARI::CVariant(mFineB));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(mSensitivityA);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(mSensitivityB);
    respond(eTestPassed);
}

// Searches the leaves for the active one. During measuring the name is that of the child, as
// running has none of its own. With no leaf active the result is empty. A new leaf has to be added
// here as well as in goTerminate().
const char* CButtonHoleCalibration::getStateName() const
{
    const Chart& c = *mChart;
    for (const Chart::NamedLeaf* state : { static_cast<const Chart::NamedLeaf*>(&c.idle),
             static_cast<const Chart::NamedLeaf*>(&c.started), static_cast<const Chart::NamedLeaf*>(&c.conditionsValid),
             static_cast<const Chart::NamedLeaf*>(&c.waitForFFYInitialization),
             static_cast<const Chart::NamedLeaf*>(&c.calibrating), static_cast<const Chart::NamedLeaf*>(&c.delay),
             static_cast<const Chart::NamedLeaf*>(&c.done), static_cast<const Chart::NamedLeaf*>(&c.failed),
             static_cast<const Chart::NamedLeaf*>(&c.storing), static_cast<const Chart::NamedLeaf*>(&c.rootCalibrating),
             static_cast<const Chart::NamedLeaf*>(&c.waitForTerminate) })
        if (state->isActive())
            return state->mName;
    return "";
}

} // namespace LMSFum

#include "io/iopi/ccmdiopsteppermove.h"

#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/iopicmdhelpers.h"
#include "io/iopi/iopievents.h"
#include "messaging/cmdi/ccmdsession.h"
#include "oxf/OMChart.h"
#include "trace/tcsi/tracetypes.h"

#include <mutex>

namespace IOPI {

// ---- CStepperCompletionReceiver -----------------------------------------------

// ROOT { working (initial) }
struct CStepperCompletionReceiver::Chart : OMChart<CStepperCompletionReceiver, Chart> {
    using OMChart::OMChart;

    class CStepperCompletionReceiver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CStepperCompletionReceiver_working : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evIOPIOnStepperMotorInterrupt::kId)
                return go(*this, [this] { o().mOwner.onMotionCompleted(); });
            return OMTakeResult::NotConsumed;
        }
    };

    CStepperCompletionReceiver_ROOT root { *this };
    CStepperCompletionReceiver_working working { *this, root, OMInitial };
};

CStepperCompletionReceiver::CStepperCompletionReceiver(IOwner& owner, OMThread* thread)
    : OMReactive(thread)
    , mOwner(owner)
{
    mChart.make(*this);
}

CStepperCompletionReceiver::~CStepperCompletionReceiver() = default;

// A refused post is a report lost, which the command's timeout covers.
void CStepperCompletionReceiver::onInterrupt() { (void)gen(new evIOPIOnStepperMotorInterrupt()); }

void CStepperCompletionReceiver::onMotionDone(bool, std::int32_t steps)
{
    mLastSteps.store(steps);
    (void)gen(new evIOPIOnStepperMotorInterrupt());
}

// ---- CStepperMotionWait -------------------------------------------------------

// Counted: one reference is the command's, one that of a motion under way
// (taken when it starts, given back by its first report).
class CStepperMotionWait::CLink : public IInterruptCB, public IStepper::IStepperMotionDoneCB {
public:
    void attach(CStepperCompletionReceiver* receiver)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mReceiver = receiver;
    }
    // Once it returns, no report reaches the receiver.
    void detach() { attach(nullptr); }
    void arm()
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (!mArmed) {
            mArmed = true;
            ++mCount;
        }
    }
    void disarm()
    {
        forward([] {});
    }
    void release()
    {
        bool last = false;
        {
            std::lock_guard<std::mutex> guard(mLock);
            mReceiver = nullptr;
            last = --mCount == 0;
        }
        if (last)
            delete this;
    }

    void onInterrupt() override
    {
        forward([this] {
            if (mReceiver != nullptr)
                mReceiver->onInterrupt();
        });
    }
    void onMotionDone(bool flag, std::int32_t steps) override
    {
        forward([this, flag, steps] {
            if (mReceiver != nullptr)
                mReceiver->onMotionDone(flag, steps);
        });
    }

private:
    ~CLink() override = default;

    // Under the lock, so that detach waits for a report under way.
    template <class F> void forward(F report)
    {
        bool last = false;
        {
            std::lock_guard<std::mutex> guard(mLock);
            report();
            if (mArmed) {
                mArmed = false;
                last = --mCount == 0;
            }
        }
        if (last)
            delete this;
    }

    std::mutex mLock;
    CStepperCompletionReceiver* mReceiver = nullptr;
    int mCount = 1;
    bool mArmed = false;
};

CStepperMotionWait::CStepperMotionWait(CStepperCompletionReceiver::IOwner& owner)
    : mOwner(owner)
    , mLink(new CLink())
{
}

CStepperMotionWait::~CStepperMotionWait()
{
    drop();
    mLink->release();
}

void CStepperMotionWait::bind(OMThread* thread)
{
    if (mReceiver)
        return;
    mReceiver = std::make_unique<CStepperCompletionReceiver>(mOwner, thread);
    mReceiver->startBehavior();
    mLink->attach(mReceiver.get());
}

void CStepperMotionWait::drop()
{
    mLink->detach();
    mReceiver.reset();
}

IInterruptCB* CStepperMotionWait::armInterrupt()
{
    mLink->arm();
    return mLink;
}

IStepper::IStepperMotionDoneCB* CStepperMotionWait::armMotionDone()
{
    mLink->arm();
    return mLink;
}

void CStepperMotionWait::disarm() { mLink->disarm(); }

// ---- shared steps -------------------------------------------------------------

std::int32_t stepperEdgeKind(const std::string& endCondition)
{
    if (endCondition == "PositiveEdge")
        return 1;
    if (endCondition == "NegativeEdge")
        return 2;
    if (endCondition == "BothEdges")
        return 3;
    return 0;
}

namespace {

    void bindStepper(IStepper*& stepper, const std::string& name)
    {
        if (stepper != nullptr)
            return;
        stepper = asStepper(findIOPoint(name));
        startAndEnable(stepper);
    }

    void bindEndInput(IDigitalInput*& input, const std::string& name, bool start)
    {
        if (input != nullptr || name.empty())
            return;
        input = asDigitalInput(findIOPoint(name));
        if (start)
            startAndEnable(input);
    }

    // A number the script gives; one it does not is traced and taken as 0.
    std::int32_t numberOf(CMDI::ICmd& command, const char* what, const std::string& text)
    {
        std::int32_t value = 0;
        if (variableOrInteger(command, text, value))
            return value;
        command.trace(std::string(what) + "-Variable: " + text + " not defined!", TCSI::eTraceError);
        return 0;
    }

    void bindReceiver(CMDI::ICmd& command, CStepperMotionWait& wait)
    {
        if (command.getSession() != nullptr)
            wait.bind(command.getSession()->getThread());
    }

    void failWith(CMDI::ICmd& command, const std::string& text)
    {
        command.trace(text, TCSI::eTraceError);
        command.notifyFailed();
    }
    // An edge to stop on needs the input that shows it: a script that names
    // none (or an unknown one) is refused before the stepper moves.
    bool edgeWithoutInput(CMDI::ICmd& command, std::int32_t edge, const IDigitalInput* input, const std::string& name)
    {
        if (edge == 0 || input != nullptr)
            return false;
        failWith(command, "Invalid DigitalInput " + name);
        return true;
    }

} // namespace

// ---- CCmdIOPStepperExecuteMotion ----------------------------------------------

void CCmdIOPStepperExecuteMotion::prepare() { bindStepper(mStepper, mStepperName); }

void CCmdIOPStepperExecuteMotion::doExecute()
{
    if (mStepper == nullptr) {
        failWith(*this, "Invalid Stepper " + mStepperName);
        return;
    }
    const std::int32_t steps = numberOf(*this, "Steps", mSteps);
    const std::int32_t maxTimeUs = numberOf(*this, "MaxTimeUs", mMaxTimeUs);
    if (!mStepper->doPrepareMotion(steps, maxTimeUs)) {
        failWith(*this, "doPrepareMotion for Stepper " + mStepperName + " failed");
        return;
    }
    bindReceiver(*this, mWait);
    if (!mStepper->doExecuteMotion(mWait.armInterrupt())) {
        mWait.disarm();
        failWith(*this, "doExecuteMotion for Stepper " + mStepperName + " failed");
        return;
    }
    startTimeout(kTimeoutMs);
}

void CCmdIOPStepperExecuteMotion::onMotionCompleted()
{
    if (isRunning())
        notifySuccessful();
}

void CCmdIOPStepperExecuteMotion::onTimeout() { failWith(*this, "Stepper: " + mStepperName + " reached timeout!"); }

// ---- CCmdIOPStepperMove -------------------------------------------------------

void CCmdIOPStepperMove::prepare()
{
    bindStepper(mStepper, mName);
    bindEndInput(mInput, mDigitalInput, false);
}

void CCmdIOPStepperMove::doExecute()
{
    const std::int32_t edge = stepperEdgeKind(mEndCondition);
    if (mStepper == nullptr) {
        failWith(*this, "Invalid Stepper " + mName);
        return;
    }
    if (edgeWithoutInput(*this, edge, mInput, mDigitalInput))
        return;
    // A refused preparation ends through the timeout.
    // The most negative count a script can give has no negation: the largest goes.
    const std::int32_t backward = mQuaterSteps == INT32_MIN ? INT32_MAX : -mQuaterSteps;
    if (mStepper->doPrepareMotion(mForward ? mQuaterSteps : backward, 0)) {
        bindReceiver(*this, mWait);
        if (!mStepper->doMoveToSensor(edge, mInput, mWait.armMotionDone())) {
            mWait.disarm();
            notifyFailed();
        }
    }
    startTimeout(kTimeoutMs);
}

void CCmdIOPStepperMove::onMotionCompleted()
{
    if (!isRunning())
        return;
    mStepper->setReferenceSensor(0, nullptr);
    notifySuccessful();
}

void CCmdIOPStepperMove::onTimeout()
{
    trace("Stepper: " + mName + " reached timeout!", TCSI::eTraceError);
    mStepper->setReferenceSensor(0, nullptr);
    notifyFailed();
}

// ---- CCmdIOPStepperMoveToSensor -----------------------------------------------

void CCmdIOPStepperMoveToSensor::prepare()
{
    bindStepper(mStepper, mStepperName);
    bindEndInput(mInput, mDigitalInput, true);
}

void CCmdIOPStepperMoveToSensor::doExecute()
{
    const std::int32_t edge = stepperEdgeKind(mEndCondition);
    if (mStepper == nullptr) {
        failWith(*this, "Invalid Stepper " + mStepperName);
        return;
    }
    if (edgeWithoutInput(*this, edge, mInput, mDigitalInput))
        return;
    const std::int32_t steps = numberOf(*this, "Steps", mSteps);
    if (!mStepper->doPrepareMotion(steps, 0)) {
        failWith(*this, "doPrepareMotion for Stepper " + mStepperName + " failed");
        return;
    }
    bindReceiver(*this, mWait);
    if (!mStepper->doMoveToSensor(edge, mInput, mWait.armMotionDone())) {
        mWait.disarm();
        failWith(*this, "doExecuteMotion for Stepper " + mStepperName + " failed");
        return;
    }
    startTimeout(kTimeoutMs);
}

void CCmdIOPStepperMoveToSensor::onMotionCompleted()
{
    if (!isRunning())
        return;
    setSessionVariable(*this, mRemainingStepsToSensor, static_cast<double>(mWait.getLastSteps()));
    notifySuccessful();
}

void CCmdIOPStepperMoveToSensor::onTimeout() { failWith(*this, "Stepper: " + mStepperName + " reached timeout!"); }

// ---- CCmdIOPStepperSetMotionStrategy ------------------------------------------

void CCmdIOPStepperSetMotionStrategy::prepare() { bindStepper(mStepper, mStepperName); }

void CCmdIOPStepperSetMotionStrategy::doExecute()
{
    if (mStepper == nullptr) {
        failWith(*this, "Invalid Stepper " + mStepperName);
        return;
    }
    // On the heap and counted: what the stepper takes may refer to it.
    CStepperRampStrategyRoot* root = CStepperRampStrategyRoot::createCounted();
    const CStepperRampStrategyRef holder(root);
    if (!root->loadFromFile(mFileName)) {
        failWith(*this, "Invalid Stepper StrategyFile " + mFileName);
        return;
    }
    const CStepperRampStrategyRef strategy = root->findStrategy(mStrategyName);
    if (!strategy) {
        failWith(*this, "Invalid Stepper Strategy " + mStrategyName);
        return;
    }
    mStepper->setMotionStrategy(strategy);
    notifySuccessful();
}

} // namespace IOPI

/*
 * Turns position requests into commands for a stepper and reports the position when they finish. A
 * request in mm is converted with the last published state, clamped to the device range, stored in
 * mTarget and handed to mRunner as a command; onCmdDone then updates mPosition and publishes it
 * with the mapping. readConfiguration has to come first, because it makes the executor and sends
 * the first state. Parameter changes choose the window and the default ramp. While the current is
 * off, targets are still recorded, and the calibration that follows switching on ends at the
 * latest one.
 */
#include "axes/npxom2/cnpxhandler.h"

#include "axes/npxom2/csteppercmdtriggerthickness.h"
#include "axes/npxom2/npxom2trace.h"
#include "io/iopi/cstepperramptraversingtimecalculator.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "io/uhd/csteppercmdcalibrate.h"
#include "io/uhd/csteppercmdcomposite.h"
#include "io/uhd/csteppercmdexecutormove.h"
#include "io/uhd/csteppercmdmove.h"
#include "io/uhd/csteppercmdnomove.h"
#include "io/uhd/csteppercmdrunner.h"
#include "io/uhd/csteppercmdtriggerumsrestricted.h"
#include "oxf/OMOSFactory.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cstdlib>

namespace NPXOM2 {

namespace {

    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field);
        sink.addSimpleAttribute(attribute);
    }

    void traceError(const std::string& text) { getTraceArea().traceText(TCSI::eTraceError, text); }

} // namespace

CNPXHandler::CNPXHandler(OMThread* thread)
    : mThread(thread)
    , mRunner(std::make_unique<UHD::CStepperCmdRunner>(thread))
    , mCalibrationTrigger(std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(kCalibrationWindow, true))
{
    mRunner->setItsIStepperCmdRunnerCB(this);
    listenToParameter(PARI::ZEL_PRESSER_FOOT_POSITION, true);
    listenToParameter(PARI::ZEL_NPX_STEPPER_STRATEGY, true);
}

CNPXHandler::~CNPXHandler()
{
    listenToParameter(PARI::ZEL_PRESSER_FOOT_POSITION, false);
    listenToParameter(PARI::ZEL_NPX_STEPPER_STRATEGY, false);
    // The runner's commands point at the triggers, the executor and the
    // calculator: they go first.
    mRunner.reset();
    // The vector holds plain pointers that this handler owns; they go after the runner is gone.
    for (CStepperCmdTriggerThickness* trigger : mThicknessTriggers)
        delete trigger;
}

void CNPXHandler::describe(SERI::ISerContext& sink)
{
    // The names given here have to match the elements of the stored configuration.
    describeRange(sink);
    add(sink, "UseStepperDiagnostic", &mUseStepperDiagnostic);
    SERI::CComplexCollection<std::vector<CStepperCmdTriggerThickness*>> triggers(
        "StepperCmdTriggerThickness", &mThicknessTriggers, &SERI::CGlobalFactory::getInstance());
    sink.addCollection(triggers);
    SERI::CComplexAttribute strategies("StepperRampStrategies", &mRampStrategies);
    sink.addComplexAttribute(strategies);
}

bool CNPXHandler::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        traceError(std::string("Configuration ") + kClassName + " not loaded");
        return false;
    }
    // Checked before the range is used, since the subtraction and abs further down work on 32-bit
    // values.
    if (const std::string overflow = stepsThatOverflow(); !overflow.empty()) {
        traceError(std::string("Configuration ") + kClassName + ": " + overflow);
        return false;
    }
    mRampDefault = mRampStrategies.findStrategy("Default");
    mRampCalibrate = mRampStrategies.findStrategy("Calibrate");
    mRampCurrentOff = mRampStrategies.findStrategy("CurrentOff");
    mRampReduceSwing = mRampStrategies.findStrategy("ReduceSwing");
    // ReduceSwing is optional: strategyTowards falls back to the default ramp without it.
    mComplete = mRampDefault && mRampCalibrate && mRampCurrentOff;

    // Made before the completeness check, so with a ramp missing a request in steps still reaches
    // the runner, although no window is chosen and no state is sent.
    mExecutor = std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, mUseStepperDiagnostic);
    mCalculator = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
    if (!mComplete) {
        traceError("Ramp strategy Default, Calibrate or CurrentOff missing");
        return false;
    }
    // The calculator has to cover the longest run, which may be the calibration: a range of 0 to
    // 400 with -450 calibration steps gives 450.
    mTraversingSteps = std::max(std::abs(mDeviceUnitRangeMax - mDeviceUnitRangeMin), std::abs(mCalibrationSteps));
    mCalculator->calculate(mRampReduceSwing ? mRampReduceSwing : mRampDefault, mTraversingSteps);

    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    IOPI::IIOPoint* probe = points != nullptr ? points->getIOPoint(mProbeOutputName) : nullptr;
    mProbeOutput = IOPI::asDigitalOutput(probe);
    if (mProbeOutput != nullptr && mProbeOutput->startup() && mProbeOutput->enable())
        mProbeOutput->setValue(0);

    // selectThicknessTrigger takes the first fitting entry, so the order decides between
    // overlapping ranges. The stable sort keeps the configured order for equal minimums.
    std::stable_sort(mThicknessTriggers.begin(), mThicknessTriggers.end(),
        [](const CStepperCmdTriggerThickness* a, const CStepperCmdTriggerThickness* b) {
            return a->mFabricThicknessMin < b->mFabricThicknessMin;
        });
    // Creates the move trigger too, so moves have a window before the first presser-foot position
    // arrives.
    selectThicknessTrigger(0.0F);
    // No position is known yet, but the state has to go out: without its mapping, requests in mm
    // are ignored.
    publishState(std::nullopt);
    return true;
}

void CNPXHandler::selectThicknessTrigger(float thickness)
{
    if (mCurrentThickness != nullptr && mCurrentThickness->covers(thickness))
        return;
    // Outside data (a parameter value or a configuration): an Error line,
    // not an assertion.
    if (mThicknessTriggers.empty()) {
        traceError("No StepperCmdTriggerThickness configured");
        return;
    }
    CStepperCmdTriggerThickness* found = nullptr;
    for (CStepperCmdTriggerThickness* trigger : mThicknessTriggers) {
        if (trigger->mFabricThicknessMax >= thickness) {
            found = trigger;
            break;
        }
    }
    if (found == nullptr) {
        traceError("No StepperCmdTriggerThickness for the thickness " + std::to_string(thickness));
        return;
    }
    // Made once and shared by the thickness triggers. Later choices work on the same object, so
    // the pointer held by waiting move commands stays valid.
    if (mMoveTrigger == nullptr) {
        mMoveTrigger = std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(found->mUMSWindow, true);
        if (mProbeOutput != nullptr)
            mMoveTrigger->setProbeOutput(mProbeOutput);
        for (CStepperCmdTriggerThickness* trigger : mThicknessTriggers)
            trigger->setTrigger(mMoveTrigger.get());
    }
    // Reached when covers refuses the value but the search ends at the trigger already in use.
    if (found == mCurrentThickness)
        return;
    mCurrentThickness = found;
    found->apply();
}

// Picks the ramp by where the move starts and which way it goes, not by its length. The margin is
// exclusive: in a range of 0 to 400, a move down from 19 swings less and one from 20 uses the
// default; upwards the limit lies between 381 and 380. The ends are ordered first because the
// device range may be configured in reverse.
const IOPI::CStepperRampStrategyRef& CNPXHandler::strategyTowards(std::int32_t target) const
{
    if (!mRampReduceSwing)
        return mRampDefault;
    const std::int32_t lo = std::min(mDeviceUnitRangeMin, mDeviceUnitRangeMax);
    const std::int32_t hi = std::max(mDeviceUnitRangeMin, mDeviceUnitRangeMax);
    const bool downNearLow = target < mPosition && mPosition < lo + kReduceSwingMargin;
    const bool upNearHigh = target > mPosition && mPosition > hi - kReduceSwingMargin;
    return downNearLow || upNearHigh ? mRampReduceSwing : mRampDefault;
}

void CNPXHandler::moveTo(std::int32_t steps, std::int32_t behavior)
{
    const std::int32_t lo = std::min(mDeviceUnitRangeMin, mDeviceUnitRangeMax);
    const std::int32_t hi = std::max(mDeviceUnitRangeMin, mDeviceUnitRangeMax);
    const std::int32_t target = std::clamp(steps, lo, hi);
    // Repeated requests for the accepted target build nothing.
    if (target == mTarget)
        return;
    // Stored before the checks that may return, so a target received while the current is off is
    // where the next calibration ends.
    mTarget = target;
    if (mCurrentOff)
        return;
    // While the runner is busy, mPosition is about to change, so a move back to it still has to be
    // queued.
    if (mTarget == mPosition && !mRunner->isBusy())
        return;
    // Without a configuration there is no stepper to move.
    if (mExecutor == nullptr)
        return;
    // A behaviour other than 0 means at once: what is queued is dropped, and the move below gets
    // no trigger. With 0 it queues up and waits for the move window.
    if (behavior != 0)
        mRunner->abortAll();
    // A calculator that was never set up has no times to give.
    const IOPI::CStepperRampTraversingTimeCalculator* calculator
        = mCalculator != nullptr && mCalculator->getSize() != 0 ? mCalculator.get() : nullptr;
    mRunner->run(new UHD::CStepperCmdMove(behavior == 0 ? mMoveTrigger.get() : nullptr, mExecutor.get(),
        strategyTowards(mTarget), mTarget, &mPosition, calculator));
}

void CNPXHandler::onMessage(const NPXI::CMsgNPXMoveToPositionMm& message)
{
    // Empty before the first state and for a value that is no number; the request is then dropped
    // and mTarget stays.
    if (const auto steps = NPXI::CMsgNPXStateChanged::mmToSteps(message.mMm))
        moveTo(*steps, message.mBehavior);
}

void CNPXHandler::onMessage(const NPXI::CMsgNPXMoveToPositionSteps& message)
{
    moveTo(message.mPositionSteps, message.mBehavior);
}

// Queues the reference run and the way back to mTarget as one composite, replacing whatever was
// waiting. Does nothing while the current is off or before there is an executor.
void CNPXHandler::calibrate(std::int32_t behavior)
{
    if (mCurrentOff || mExecutor == nullptr)
        return;
    mRunner->abortAll();
    // Set before the commands are built, since the way back starts here: from -10 to a target of
    // 120 it is 130 steps.
    mPosition = mStepPositionAfterCalibration;
    auto* reference = new UHD::CStepperCmdCalibrate(
        nullptr, mExecutor.get(), mRampCalibrate, mStepPositionAfterCalibration, mCalibrationSteps, &mPosition);
    auto* back = new UHD::CStepperCmdMove(nullptr, mExecutor.get(), mRampDefault, mTarget, &mPosition);
    // The trigger belongs to the composite and its two parts have none, so one window releases the
    // whole run.
    mRunner->run(
        new UHD::CStepperCmdComposite(behavior == 0 ? mCalibrationTrigger.get() : nullptr, reference, back, mThread));
}

// Drops waiting commands first and then sends the current-off ramp without a trigger, so it waits
// for no window. A repeated call sends it again.
void CNPXHandler::switchCurrentOff()
{
    mRunner->abortAll();
    if (mRampCurrentOff && mExecutor != nullptr)
        mRunner->run(new UHD::CStepperCmdNoMove(nullptr, mExecutor.get(), mRampCurrentOff, &mPosition));
    // Set even when there is no ramp or executor to send; from here on, moves and calibrations are
    // held back.
    mCurrentOff = true;
}

void CNPXHandler::onMessage(const NPXI::CMsgNPXCalibrate& message) { calibrate(message.mBehavior); }

void CNPXHandler::onMessage(const NPXI::CMsgNPXSetCurrent& message)
{
    if (message.mCurrentSetting != 0) {
        switchCurrentOff();
        return;
    }
    if (!mCurrentOff)
        return;
    // Has to be cleared first, because calibrate returns at once while it is set.
    mCurrentOff = false;
    calibrate(0);
}

void CNPXHandler::onMessage(const NPXI::CMsgNPXSetMaxTraversingRangeMm& message)
{
    if (mMoveTrigger == nullptr || mCalculator == nullptr || mCalculator->getSize() == 0)
        return;
    const auto steps = NPXI::CMsgNPXStateChanged::mmToSteps(message.mMaxStroke);
    if (!steps)
        return;
    // Widened to 64 bits because neither the absolute value of the lowest 32-bit integer nor the
    // highest one plus 1 fits into 32 bits. The cap keeps the count within what the calculator was
    // set up for.
    const auto n = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::abs(static_cast<std::int64_t>(*steps)) + 1, mTraversingSteps));
    const std::int32_t timeUs = mCalculator->getWorstCaseTime(n);
    // A negative time would turn into a huge one in the unsigned cast.
    mMoveTrigger->setMinWindowTime(static_cast<std::uint32_t>(std::max(timeUs, 0)));
}

void CNPXHandler::changeStrategy(const std::string& name)
{
    const IOPI::CStepperRampStrategyRef found = mRampStrategies.findStrategy(name);
    if (!found) {
        traceError("NPX Strategy: " + name + " not found!");
        return;
    }
    // The same name again skips the recalculation.
    if (mRampDefault && found->getStrategyName() == mRampDefault->getStrategyName())
        return;
    mRampDefault = found;
    // The times have to follow the ramp, as later moves and the window time are taken from them.
    if (mCalculator != nullptr)
        mCalculator->calculate(mRampDefault, mTraversingSteps);
}

void CNPXHandler::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // Values in other layers are passed over, as are empty ones and, below, those of the wrong
    // type.
    if (!parameter.hasValue(PARI::LAYER_TEMP, true))
        return;
    PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || value->isEmpty())
        return;
    if (parameter->getId() == PARI::ZEL_PRESSER_FOOT_POSITION) {
        // Without a complete configuration no window is chosen; a position
        // from outside that is no number is none.
        if (mComplete && (value->isFloat() || value->isInt()))
            selectThicknessTrigger(value->getFloat());
    } else if (parameter->getId() == PARI::ZEL_NPX_STEPPER_STRATEGY && value->isString()) {
        changeStrategy(value->getString());
    }
}

void CNPXHandler::onCmdDone(UHDI::IStepperCmd* command)
{
    // Holds up the calling thread, so the state goes out only after the wait.
    OMOSFactory::instance()->delayCurrentThread(kDoneDelayMs);
    mPosition = command->getTargetPosition();
    publishState(mPosition);
}

void CNPXHandler::publishState(std::optional<std::int32_t> position)
{
    // The mapping goes with every state, because the conversions read it from the latest one.
    send(position, mDeviceUnitRangeMin, mDeviceUnitRangeMax, mLogicalUnitRangeMin, mLogicalUnitRangeMax,
        mDeviceUnitMappingOrigin, mLogicalUnitMappingOrigin);
}

} // namespace NPXOM2

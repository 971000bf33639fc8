/*
 * Turns tension requests, step targets and calibration requests into stepper commands and tracks
 * the position they lead to. Requests set mode flags and a target, applyTension converts tensions
 * through the mapping, moveTo or moveWithoutLimit bounds the target, and runMove hands it to the
 * runner. The runner answers through onCmdDone, which takes over the position, reports it and
 * starts the second leg of an overshoot. Configuration has to be read first because it picks the
 * ramps, and a reference has to be started before targets lead to moves.
 */
#include "thread/ttang1/cttahandler.h"

#include "frame/bti/numerichelpers.h"
#include "io/iopi/cstepperramptraversingtimecalculator.h"
#include "io/uhd/csteppercmdcalibrate.h"
#include "io/uhd/csteppercmdcomposite.h"
#include "io/uhd/csteppercmdexecutormove.h"
#include "io/uhd/csteppercmdexecutorscript.h"
#include "io/uhd/csteppercmdmove.h"
#include "io/uhd/csteppercmdrunner.h"
#include "io/uhd/csteppercmdscript.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "thread/ttang1/ctension2stepper.h"
#include "thread/ttang1/ctracetension.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>

namespace TTANG1 {

namespace {

    // The result is still null when neither name is configured, so callers have to test it.
    IOPI::CStepperRampStrategyRef either(IOPI::CStepperRampStrategyRoot& root, const char* name, const char* fallback)
    {
        IOPI::CStepperRampStrategyRef found = root.findStrategy(name);
        return found ? found : root.findStrategy(fallback);
    }

    // Gives 0 when the parameter is unset or not numeric, which leaves non-negative tensions
    // unchanged in the callers' std::max.
    float minimumTension()
    {
        const PARI::CParameterPtr latest = PARI::getParameter(PARI::ZEL_TTA_MIN_TENSION);
        PARI::CVariant* value = latest ? latest->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->isNumeric() ? value->getFloat() : 0.0F;
    }

} // namespace

CTTAHandler::CTTAHandler(OMThread* thread)
    : mThread(thread)
    , mExecutor(std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, false))
    , mScriptExecutor(std::make_unique<UHD::CStepperCmdExecutorScript>())
    , mRunner(std::make_unique<UHD::CStepperCmdRunner>(thread))
    , mParameters(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet))
{
    mRunner->setItsIStepperCmdRunnerCB(this);
    mParameters->addCallback(this);
    listenToParameter(PARI::ZEL_TTA_USE_DYNAMIC_TENSION, true);
}

CTTAHandler::~CTTAHandler()
{
    listenToParameter(PARI::ZEL_TTA_USE_DYNAMIC_TENSION, false);
    mParameters->removeCallback(this);
    // The runner's commands point at the executors and the calculators.
    mRunner.reset();
    // It holds the same raw mapping pointer, so it goes before the mapping is deleted.
    mTraceTension.reset();
    delete mMapping;
}

// The quoted names are the keys of the stored configuration; renaming one separates it from data
// already stored.
void CTTAHandler::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "StepOffsetThreadTensionAdjustment", &mStepOffsetThreadTensionAdjustment);
    addOptional(sink, "DefaultNoTensionPosition", &mDefaultNoTensionPosition);
    SERI::CComplexAttribute range("DeviceUnitRange", &mRange);
    sink.addComplexAttribute(range);
    addOptional(sink, "CalibrationSteps", &mCalibrationSteps);
    addOptional(sink, "StepPositionAfterCalibration", &mStepPositionAfterCalibration);
    addOptional(sink, "CalibrateByScript", &mCalibrateByScript);
    addOptional(sink, "HysteresisOffset", &mHysteresisOffset);
    // Takes the address of the pointer together with a factory, because the concrete mapping type
    // is chosen by the stored data.
    SERI::CComplexAttribute mapping("Tension2StepperPosition", &mMapping, &CTension2StepperFactory::getInstance());
    sink.addComplexAttribute(mapping);
    SERI::CComplexAttribute strategies("StepperRampStrategies", &mStrategies);
    sink.addComplexAttribute(strategies);
}

bool CTTAHandler::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    // Runs even when the object above could not be loaded, so the parameter set is still
    // published.
    const bool published = mParameters->loadAndPublish();
    bool result = false;
    if (loaded && published) {
        mStaticRamp = either(mStrategies, "Static", "Default");
        mDynamicRamp = either(mStrategies, "Dynamic", "Default");
        // Has no fallback to "Default": without a "Calibrate" strategy the configuration counts as
        // not read.
        mCalibrateRamp = mStrategies.findStrategy("Calibrate");
        mCurrentRamp = mStaticRamp;
        // mCurrentRamp is the static ramp here, so this test also covers the use of mStaticRamp
        // below.
        if (mCurrentRamp && mCalibrateRamp) {
            mDynamicCalculator = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
            mStaticCalculator = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
            mSelectedCalculator = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
            if (mDynamicRamp)
                mDynamicCalculator->calculate(mDynamicRamp, mRange.getSpan());
            mStaticCalculator->calculate(mStaticRamp, mRange.getSpan());
            mCurrentCalculator = mStaticCalculator.get();
            // Comes after the static ramp and its calculator are in place, because it changes
            // nothing when its parameter has no value.
            chooseRamp();
            // Sends the range and the tension state without a position, as no move has finished
            // yet.
            send(std::nullopt, mRange.getMin(), mRange.getMax(), mTensionState);
            result = true;
        }
    }
    // Created even when the result is false, and not before this point, because it copies the
    // mapping pointer that loading fills in.
    mTraceTension = std::make_unique<CTraceTension>(mMapping, mRange);
    return result;
}

void CTTAHandler::getCalibrationPoints(TCalibrationPoints& points)
{
    if (mMapping != nullptr)
        mMapping->getCalibrationPoints(points);
    else
        points = ITension2StepperPosition::kNoCalibrationPoints;
}

void CTTAHandler::calibrate(SYMI::CConfirmationTokenPtr token)
{
    // Kept until a command ends: onCmdDone releases it, onCmdFailed marks it as failed first.
    mToken = std::move(token);
    reference();
}

void CTTAHandler::reference()
{
    // Earlier commands are dropped first, since the position they counted from is replaced on the
    // next line.
    mRunner->abortAll();
    mPosition = mStepPositionAfterCalibration;
    // A calculator without entries is passed as none, the same rule as in runMove.
    const IOPI::CStepperRampTraversingTimeCalculator* calculator
        = mCurrentCalculator != nullptr && mCurrentCalculator->getSize() != 0 ? mCurrentCalculator : nullptr;
    UHDI::IStepperCmd* first = nullptr;
    UHDI::IStepperCmd* second = nullptr;
    // The two kinds of reference run in opposite order. Without a script the stepper is calibrated
    // first and then moved to the last requested target; with one it first moves to the position
    // after calibration and the script follows.
    if (!mCalibrateByScript) {
        first = new UHD::CStepperCmdCalibrate(
            nullptr, mExecutor.get(), mCalibrateRamp, mStepPositionAfterCalibration, mCalibrationSteps, &mPosition);
        second = new UHD::CStepperCmdMove(nullptr, mExecutor.get(), mCurrentRamp, mTarget, &mPosition, calculator);
    } else {
        // The script reports the overrun it measured as "TTACalibrationOverrun".
        first = new UHD::CStepperCmdMove(nullptr, mExecutor.get(), mCalibrateRamp, mPosition, &mPosition);
        second = new UHD::CStepperCmdScript(nullptr, mScriptExecutor.get(), kCalibrationScript, &mPosition);
    }
    mRunner->run(new UHD::CStepperCmdComposite(nullptr, first, second, mThread));
    // Set once the commands are handed over, not when they end; from here on moveTo and
    // moveWithoutLimit issue moves.
    mCalibrated = true;
}

void CTTAHandler::runMove(std::int32_t target, const IOPI::CStepperRampStrategyRef& strategy)
{
    const IOPI::CStepperRampTraversingTimeCalculator* calculator
        = mCurrentCalculator != nullptr && mCurrentCalculator->getSize() != 0 ? mCurrentCalculator : nullptr;
    // Set before the command is handed over, so that a callback arriving within run() would still
    // leave the flag cleared.
    mMoving = true;
    mRunner->run(new UHD::CStepperCmdMove(nullptr, mExecutor.get(), strategy, target, &mPosition, calculator));
}

// Moves to a target within the range, in two legs when it lies below the position and an overshoot
// is wanted. From position 1000 to target 800 with a hysteresis of 32, the first leg goes to 768;
// onCmdDone then calls back with 800 and no overshoot, and the second leg climbs to it. The result
// is false only before the first reference.
bool CTTAHandler::moveTo(std::int32_t target, bool overshoot)
{
    mTarget = target;
    // The target is already stored at this point, and a reference without a script ends by moving
    // to it.
    if (!mCalibrated)
        return false;
    mRange.clamp(mTarget);
    if (mTarget < mPosition && overshoot) {
        // Approached from below so that the thread sees the same friction.
        std::int32_t firstLeg = mTarget - mHysteresisOffset;
        // Near the lower end the first leg becomes shorter: with a minimum of 780, the 768 above
        // turns into 780.
        mRange.clamp(firstLeg);
        mOvershootPending = true;
        runMove(firstLeg, mCurrentRamp);
    } else if (mTarget == mPosition) {
        // No command runs, so onCmdDone will not report; listeners are answered from here.
        report();
    } else {
        mOvershootPending = false;
        runMove(mTarget, mCurrentRamp);
    }
    return true;
}

// Moves in one leg, without the overshoot of moveTo. std::clamp requires its lower bound not to
// exceed the upper one, so the two limits are ordered first: stored as 500 and 100, they still
// bound the target to 100 to 500.
void CTTAHandler::moveWithoutLimit(std::int32_t target)
{
    // Past the calibrated range, never past the configured one: a target
    // from outside (a parameter, a tension far off the mapping) may lie
    // anywhere in 32 bits, and the stepper would run for it.
    mTarget = std::clamp(target, std::min(mRange.mMin, mRange.mMax), std::max(mRange.mMin, mRange.mMax));
    // No move is issued in either case, but the current state is still reported.
    if (mTarget == mPosition || !mCalibrated) {
        report();
        return;
    }
    runMove(mTarget, mCurrentRamp);
}

// Order matters here: the position is taken over before the report and before a second leg is
// compared with it, and mMoving is cleared before that leg sets it again.
void CTTAHandler::onCmdDone(UHDI::IStepperCmd* command)
{
    // The first command to finish completes the calibrate step; for later commands the token is
    // already empty.
    mToken.reset();
    mPosition = command->getTargetPosition();
    mMoving = false;
    report();
    // In these two modes neither a second leg nor the conversion check follows.
    if (mNoTension || mMaximumTension)
        return;
    // mTarget still holds the final target, since only the first leg went to runMove. Clearing the
    // flag first, and asking for no overshoot, keeps the next completion from starting another
    // leg.
    if (mOvershootPending) {
        mOvershootPending = false;
        moveTo(mTarget, false);
        return;
    }
    double tension = 0.0;
    // The conversion back is only a check of the position reached; the offset steps that
    // applyTension added are taken off first.
    if (mMapping != nullptr && mMapping->prepare() && !mMapping->stepsToTension(mPosition - mOffsetSteps, tension))
        reportConversionFailure("stepsToTension");
}

// The position stays as it was and no report is sent; a waiting calibrate step fails.
void CTTAHandler::onCmdFailed(UHDI::IStepperCmd*)
{
    mMoving = false;
    mOvershootPending = false;
    if (mToken) {
        mToken->fail();
        mToken.reset();
    }
}

// Converts the offset to steps, limits them to the range and looks up the worst-case time on the
// current ramp. The mapping works on ten times the value, so an offset of 0.05 goes in as 0.5.
// Without a calculated ramp the time is 0.
std::int32_t CTTAHandler::getTraversingTime(double offset)
{
    std::int32_t steps = 0;
    if (mMapping != nullptr)
        mMapping->offsetToNormSteps(offset * 10.0, steps);
    mRange.clamp(steps);
    if (mCurrentCalculator == nullptr || mCurrentCalculator->getSize() == 0)
        return 0;
    return mCurrentCalculator->getWorstCaseTime(steps);
}

// Ramp and calculator always change together, because traversing times hold for one ramp only.
// Both stay as they are when the parameter has no value or the wanted ramp is missing.
void CTTAHandler::chooseRamp()
{
    bool dynamic = false;
    if (!PARI::getBoolParameterValue(PARI::ZEL_TTA_USE_DYNAMIC_TENSION, dynamic))
        return;
    if (dynamic && mDynamicRamp) {
        mCurrentRamp = mDynamicRamp;
        mCurrentCalculator = mDynamicCalculator.get();
    } else if (!dynamic && mStaticRamp) {
        mCurrentRamp = mStaticRamp;
        mCurrentCalculator = mStaticCalculator.get();
    }
}

// Returns false only when the mapping is missing or cannot be prepared; a failed conversion is
// traced and still gives true. The mode flags are looked at first, with no tension ahead of
// maximum tension, and only normal operation uses the tension and the offset.
bool CTTAHandler::applyTension()
{
    const double tension = std::max(mTension, static_cast<double>(minimumTension()));
    if (mMapping == nullptr || !mMapping->prepare())
        return false;
    if (mNoTension) {
        moveTo(mDefaultNoTensionPosition, false);
        return true;
    }
    std::int32_t steps = 0;
    if (mMaximumTension) {
        if (mMapping->tensionToSteps(10.0, steps))
            moveTo(steps, false);
        else
            reportConversionFailure("tensionToSteps");
        return true;
    }
    mMapping->prepare();
    // The minimum is applied before the scaling: a tension of 0.1 with a minimum of 0.2 is
    // converted as 2.0.
    if (!mMapping->tensionToSteps(tension * 10.0, steps)) {
        reportConversionFailure("tensionToSteps");
        return true;
    }
    std::int32_t offsetSteps = 0;
    mMapping->offsetToSteps(mOffset * 10.0, offsetSteps);
    // Kept for onCmdDone, which subtracts it before converting the position back.
    mOffsetSteps = offsetSteps;
    // With a hysteresis of 0 the first leg would equal the target, so no overshoot is asked for.
    moveTo(steps + mOffsetSteps, mHysteresisOffset != 0);
    return true;
}

bool CTTAHandler::setTension(double tension, double offset)
{
    // Read before applyTension, which may start a move and set the flag itself.
    const bool wasMoving = mMoving;
    // Stored in every mode, so that leaving the no-tension mode can apply the latest values.
    mTension = tension;
    mOffset = offset;
    return applyTension() && !wasMoving;
}

void CTTAHandler::reportConversionFailure(const char* what)
{
    // The mapping converts from calibration parameters and stored values:
    // what they hold is an Error line, not a fault of the program.
    getTraceArea().traceText(TCSI::eTraceError, std::string("Tension mapping: ") + what + " failed");
}

void CTTAHandler::report()
{
    send(std::optional<std::int32_t>(mPosition), mRange.getMin(), mRange.getMax(), mTensionState);
}

void CTTAHandler::onMessage(const MSGI::CMsgValue& message)
{
    const bool overrun = message.getName() == "TTACalibrationOverrun";
    if (!overrun && message.getName() != "TTARegulatorPosition")
        return;
    // A script or a PC may send any number: one whose position a step count
    // cannot hold is told and ignored.
    std::int32_t steps = 0;
    std::int32_t position = 0;
    // The value counts back from the position after calibration: with 100 configured, a value of
    // 30 gives 70 and -30 gives 130. The subtraction is done in double, so that a difference
    // beyond 32 bits is refused here instead of overflowing. Neither position changes unless both
    // conversions succeed.
    if (!BTI::toInt32(message.getValue(), steps)
        || !BTI::toInt32(static_cast<double>(mStepPositionAfterCalibration) - steps, position)) {
        getTraceArea().traceText(TCSI::eTraceError,
            message.getName() + " " + std::to_string(message.getValue()) + " is no step position: ignored");
        return;
    }
    (overrun ? mPosition : mRegulatorPosition) = position;
}

void CTTAHandler::onMessage(const TTAI::CMsgTTAStepperMoveToPosition& message)
{
    // Otherwise the end of this move would be taken for the first leg of an earlier overshoot.
    mOvershootPending = false;
    std::int32_t target = message.mPositionSteps;
    // Unlike the other two callers of moveWithoutLimit, this one applies the range's own clamp
    // first.
    mRange.clamp(target);
    moveWithoutLimit(target);
}

void CTTAHandler::onMessage(const TTAI::CMsgTTAStepperMoveToTension& message)
{
    mOvershootPending = false;
    std::int32_t target = mTarget;
    // Anyone may publish this message by name, also before the mapping is
    // usable.
    if (!std::isfinite(message.mThreadTension) || mMapping == nullptr || !mMapping->prepare()
        || !mMapping->tensionToSteps(message.mThreadTension * 10.0, target)) {
        reportConversionFailure("tensionToSteps");
        // The conversion may have written to target before failing. With the old target back, the
        // stepper goes to the last requested position, or just reports if it is already there.
        target = mTarget;
    }
    moveWithoutLimit(target);
}

void CTTAHandler::onMessage(const TTAI::CMsgTTAStepperMoveToRegulatorPosition&)
{
    std::int32_t target = 0;
    if (!PARI::getIntParameterValue(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, target)) {
        getTraceArea().traceText(TCSI::eTraceWarning, "Parameter SRC_TTA_DEVICE_UNIT_RANGE_MIN is not set!");
        // Falls back to the position last derived from a "TTARegulatorPosition" value, which is 0
        // until one arrives.
        target = mRegulatorPosition;
    }
    moveWithoutLimit(target);
}

// Runs the same reference as the calibrate step, but brings no token to confirm.
void CTTAHandler::onMessage(const TTAI::CMsgTTAStepperCalibrate&) { reference(); }

void CTTAHandler::onMessage(const TTAI::CMsgTTASetNoTension&)
{
    mOvershootPending = false;
    mMaximumTension = false;
    mNoTension = true;
    mTensionState = kNoTensionState;
    moveTo(mDefaultNoTensionPosition, false);
}

void CTTAHandler::onMessage(const TTAI::CMsgTTAResetNoTension&)
{
    mOvershootPending = false;
    mMaximumTension = false;
    mNoTension = false;
    mTensionState = kNormalTension;
    // Goes back to the tension and offset last given to setTension.
    applyTension();
}

void CTTAHandler::onMessage(const TTAI::CMsgTTASetTension& message)
{
    const std::int32_t code = message.mThreadTension;
    // Anyone may publish this message by name: an unknown code is refused
    // with an Error line, not taken for a fault of the program.
    if (code != kNormalTension && code != kNoTension && code != kMaximumTension) {
        getTraceArea().traceText(TCSI::eTraceError, "CMsgTTASetTension: unknown ThreadTension " + std::to_string(code));
        return;
    }
    mOvershootPending = false;
    // Set before any move, so that reports sent from moveTo already carry the new state.
    mTensionState = code;
    if (code == kNormalTension) {
        mNoTension = false;
        mMaximumTension = false;
        applyTension();
    } else if (code == kNoTension) {
        mNoTension = true;
        moveTo(mDefaultNoTensionPosition, false);
    } else {
        mMaximumTension = true;
        std::int32_t steps = 0;
        if (mMapping != nullptr && mMapping->prepare() && mMapping->tensionToSteps(10.0, steps))
            moveTo(steps, false);
        else
            getTraceArea().traceText(TCSI::eTraceError, "CMsgTTASetTension: no position for the maximum tension");
    }
}

void CTTAHandler::onMessage(const TTAI::CMsgTTAStepperStrategy& message)
{
    const IOPI::CStepperRampStrategyRef found = mStrategies.findStrategy(message.mStrategy);
    if (!found) {
        // An unknown name gives the choice back to ZEL_TTA_USE_DYNAMIC_TENSION.
        chooseRamp();
        return;
    }
    // Stays in force until chooseRamp picks another ramp or a further strategy message arrives.
    mCurrentRamp = found;
    if (mSelectedCalculator == nullptr)
        mSelectedCalculator = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
    mSelectedCalculator->calculate(found, mRange.getSpan());
    mCurrentCalculator = mSelectedCalculator.get();
}

void CTTAHandler::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (message.getParameter()->getId() == PARI::ZEL_TTA_USE_DYNAMIC_TENSION)
        chooseRamp();
}

// Raises a requested ZEL_THREAD_TENSION to the minimum before it takes effect: 0.1 with a minimum
// of 0.2 becomes 0.2. Other parameters and values that are empty or not numeric are handed back
// unchanged.
PARI::CParameterPtr CTTAHandler::onChangeRequest(const PARI::CParameterPtr& requested)
{
    if (requested.isNull() || requested->getId() != PARI::ZEL_THREAD_TENSION)
        return requested;
    PARI::CVariant* value = requested->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || value->isEmpty() || !value->isNumeric())
        return requested;
    const PARI::CParameterPtr loaded = mParameters->getParameter(PARI::ZEL_THREAD_TENSION);
    const float tension = std::max(value->getFloat(), minimumTension());
    // The replacement is a new parameter, so it takes its limits from the loaded set, or has none
    // when the set lacks the parameter.
    return PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_THREAD_TENSION, new PARI::CVariant(tension),
        loaded ? loaded->getMinValue() : nullptr, loaded ? loaded->getMaxValue() : nullptr));
}

} // namespace TTANG1

/*
 * Turns feed requests in mm or steps into stepper commands and publishes the feed's position when
 * a command is done. A request becomes a step target about the device origin, and moveToTarget
 * gives the runner a command that waits for its main-shaft window or goes at once. mTarget is
 * where the feed is to be, mPosition where the last finished command or the reference run puts it.
 * While the current is off, requests only change mTarget, and the reference run after switching on
 * ends there. readConfiguration supplies the ranges and ramps, so it comes before the first move.
 */
#include "axes/ffyom2/cffyhandler.h"

#include "frame/bti/numerichelpers.h"
#include "axes/ffyom2/cffymaxspeed.h"
#include "axes/ffyom2/cffystepperadjustment.h"
#include "axes/ffyom2/ffyom2trace.h"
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
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace FFYOM2 {

namespace {

    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field);
        sink.addSimpleAttribute(attribute);
    }

    // The parameter's value with the temporary layer over the lower ones;
    // null when it has none.
    PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        if (!parameter.hasValue(PARI::LAYER_TEMP, true))
            return nullptr;
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && !value->isEmpty() ? value : nullptr;
    }

    // Values from outside may be of any type.
    bool isNumber(const PARI::CVariant& value) { return value.isInt() || value.isFloat() || value.isBool(); }

    // A case-sensitive substring search: "FAMILY51" matches through FAMILY5, and a capital D
    // matches anywhere in the name.
    bool namesUpperFeedFoot(const std::string& name)
    {
        for (const char* family : { "FAMILY4", "FAMILY5", "FAMILY6", "D" })
            if (name.find(family) != std::string::npos)
                return true;
        return false;
    }

} // namespace

CFFYHandler::CFFYHandler(OMThread* thread)
    : mThread(thread)
    , mMaxSpeed(std::make_unique<CFFYMaxSpeed>())
    , mAdjustment(std::make_unique<CFFYStepperAdjustment>())
    , mAdjustmentUFY(std::make_unique<CFFYStepperAdjustmentUFY>())
    , mCalculator(std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>())
    , mParameters(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet))
    , mExecutor(std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, false))
    , mRunner(std::make_unique<UHD::CStepperCmdRunner>(thread))
    , mCalibrationTrigger(std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(kCalibrationWindow, true))
    , mEnableTrigger(std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(kEnableWindow, true))
{
    // Callbacks and parameter messages start only here, when the members that serve them exist.
    mRunner->setItsIStepperCmdRunnerCB(this);
    listenToParameter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, true);
    listenToParameter(PARI::ZEL_PRESSER_FOOT_NAME, true);
    listenToParameter(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, true);
}

CFFYHandler::~CFFYHandler()
{
    // Stops the parameter messages first, since their handler may still start a move on the
    // runner.
    listenToAllParameters(false);
    // The runner's commands point at the triggers, the executor and the
    // calculator: they go first.
    mRunner.reset();
}

// Hands over the fields' addresses, so loading writes straight into the handler. The speed figures
// live in mMaxSpeed but are stored among the handler's own keys.
void CFFYHandler::describe(SERI::ISerContext& sink)
{
    describeRange(sink);
    add(sink, "UseStepRemainder", &mUseStepRemainder);
    add(sink, "MaxSpeed", &mMaxSpeed->mMaxSpeed);
    add(sink, "MaxSpeedStitchLength", &mMaxSpeed->mMaxSpeedStitchLength);
    add(sink, "MaxSpeedSlope", &mMaxSpeed->mMaxSpeedSlope);
    SERI::CComplexAttribute strategies("StepperRampStrategies", &mRampStrategies);
    sink.addComplexAttribute(strategies);
}

// The order matters: the stored figures are loaded and checked before anything is computed from
// them, and the parameter set is loaded before the balance is read from it. A false return may
// leave the earlier steps' results in place.
bool CFFYHandler::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        getTraceArea().traceText(TCSI::eTraceError, std::string("Configuration ") + kClassName + " not loaded");
        return false;
    }
    // Refuses the figures before setUpCalculator and the conversions subtract them in 32 bits.
    if (const std::string overflow = stepsThatOverflow(); !overflow.empty()) {
        getTraceArea().traceText(TCSI::eTraceError, std::string("Configuration ") + kClassName + ": " + overflow);
        return false;
    }
    if (!mParameters->loadAndPublish()) {
        getTraceArea().traceText(TCSI::eTraceError, std::string("Parameter set ") + kParameterSet + " not loaded");
        return false;
    }
    mAdjustment->load();
    mAdjustmentUFY->load();

    mRampDefault = mRampStrategies.findStrategy("Default");
    mRampCalibrate = mRampStrategies.findStrategy("Calibrate");
    mRampCurrentOff = mRampStrategies.findStrategy("CurrentOff");
    mRampForward = mRampStrategies.findStrategy("Forward");
    mRampBack = mRampStrategies.findStrategy("Back");
    // Forward and Back are optional and fall back to Default; the other three are required below.
    if (!mRampForward)
        mRampForward = mRampDefault;
    if (!mRampBack)
        mRampBack = mRampDefault;
    if (!mRampDefault || !mRampCalibrate || !mRampCurrentOff) {
        getTraceArea().traceText(TCSI::eTraceError, "Ramp strategy Default, Calibrate or CurrentOff missing");
        return false;
    }
    setUpCalculator();

    PARI::CVariant* balance = valueOf(mParameters->getParameter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT));
    // Takes the balance that is already set, as a change message only reports later changes. A
    // balance of 3 puts the origin at 12 steps.
    if (balance != nullptr && isNumber(*balance))
        mDeviceUnitMappingOrigin = BTI::saturatedInt32(4.0 * balance->getInt());

    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    mProbeOutput = points != nullptr ? IOPI::asDigitalOutput(points->getIOPoint(mProbeOutputName)) : nullptr;
    if (mProbeOutput != nullptr) {
        // The output is brought to 0 before the trigger gets it. Without such an output the feed
        // works on, and it is no failure.
        mProbeOutput->setValue(0);
        mEnableTrigger->setProbeOutput(mProbeOutput);
    }
    mStepRemainder = 0.0;
    // Tells readers the range and origins although no position is known yet.
    publishState(std::nullopt, std::nullopt);
    return true;
}

// Converts linearly, rounds half away from zero and clamps before the device origin is added. The
// argument changes too: on return it is relative to the logical origin. With -200..200 steps over
// -4..4 mm, the origins 12 and 0, 1.013 mm gives 50.65, rounded to 51, and so 63 steps; 5 mm gives
// 250, clamped to 200, and so 212.
std::int32_t CFFYHandler::mmToSteps(double& value) const
{
    value -= mLogicalUnitMappingOrigin;
    const float logical = mLogicalUnitRangeMax - mLogicalUnitRangeMin;
    const double scale = static_cast<double>(mDeviceUnitRangeMax - mDeviceUnitRangeMin) / static_cast<double>(logical);
    const double product = value * scale;
    const double rounded = std::trunc(product >= 0.0 ? product + 0.5 : product - 0.5);
    // Also a range of 0 mm (an infinite scale) ends at a bound.
    const double clamped = std::isnan(rounded)
        ? 0.0
        : std::clamp(rounded, static_cast<double>(mDeviceUnitRangeMin), static_cast<double>(mDeviceUnitRangeMax));
    return static_cast<std::int32_t>(clamped) + mDeviceUnitMappingOrigin;
}

// Chosen anew at each call, so a change of the upper feed mode counts from the next conversion on.
CFFYStepperAdjustment& CFFYHandler::table()
{
    return mUpperFeedMode ? static_cast<CFFYStepperAdjustment&>(*mAdjustmentUFY) : *mAdjustment;
}

// Looks the position up in the adjustment table, so it is not the exact inverse of the linear
// mmToSteps. When the table has no position it returns false and leaves mm as it was.
bool CFFYHandler::stepsToMm(std::int32_t steps, double& mm)
{
    double position = 0.0;
    if (!table().findPosition(steps - mDeviceUnitMappingOrigin, position))
        return false;
    mm = position + mLogicalUnitMappingOrigin;
    return true;
}

void CFFYHandler::setUpCalculator()
{
    if (!mRampDefault)
        return;
    // The longest run to be timed: a reference run of -450 steps against a range of -200..200
    // gives max(450, 400) = 450. Taking the absolute values relies on the overflow check in
    // readConfiguration.
    const std::int32_t steps
        = std::max(std::abs(mCalibrationSteps), std::abs(mDeviceUnitRangeMax - mDeviceUnitRangeMin));
    mCalculator->calculate(mRampDefault, steps);
}

// An empty reference, such as one from an unknown name, selects "Default" again. Only mRampDefault
// changes, not Forward and Back, and the calculator is filled again because its times belong to
// the ramp.
void CFFYHandler::useDefault(const IOPI::CStepperRampStrategyRef& strategy)
{
    mRampDefault = strategy ? strategy : mRampStrategies.findStrategy("Default");
    setUpCalculator();
}

void CFFYHandler::publishState(std::optional<std::int32_t> steps, std::optional<double> mm)
{
    send(steps, mm, mDeviceUnitRangeMin, mDeviceUnitRangeMax, mLogicalUnitRangeMin, mLogicalUnitRangeMax,
        mDeviceUnitMappingOrigin, mLogicalUnitMappingOrigin);
}

// Expects mTarget to be set already. byDirection picks the Forward or Back ramp by comparing
// mPosition with mTarget; otherwise the default ramp is used.
void CFFYHandler::moveToTarget(std::int32_t behavior, bool byDirection)
{
    // While the runner is busy, mPosition is still that of an earlier command, so equality does
    // not show that the feed is or stays there.
    if (mTarget == mPosition && !mRunner->isBusy())
        return;
    // A move at once would otherwise queue behind commands that still wait for their window.
    if (behavior != 0)
        mRunner->abortAll();
    const IOPI::CStepperRampStrategyRef& ramp
        = !byDirection ? mRampDefault : (mPosition < mTarget ? mRampForward : mRampBack);
    // Without a trigger the command does not wait for a window. It gets the address of mPosition,
    // not its present value, since commands before it may still change it.
    mRunner->run(new UHD::CStepperCmdMove(
        behavior == 0 ? mEnableTrigger.get() : nullptr, mExecutor.get(), ramp, mTarget, &mPosition, mCalculator.get()));
}

void CFFYHandler::onMessage(const FFYI::CMsgFFYSetWorkFeedMm& message)
{
    // Not a position: it would stay in the remainder for good.
    if (!std::isfinite(message.mFeedMm))
        return;
    mRequestedPosition = message.mFeedMm;
    mLastBehavior = message.mBehavior;
    // Adds what rounding left over from the last request, so that many small errors do not add up.
    if (mUseStepRemainder)
        mRequestedPosition += mStepRemainder;
    // From here on mRequestedPosition is relative to the logical origin, because mmToSteps changes
    // its argument.
    const std::int32_t target = mmToSteps(mRequestedPosition);
    // What the steps fall short of the request (both relative to the
    // origins) goes into the next request; nothing after a clamp, which
    // would carry the whole excess on.
    const double scale = static_cast<double>(mDeviceUnitRangeMax - mDeviceUnitRangeMin)
        / static_cast<double>(mLogicalUnitRangeMax - mLogicalUnitRangeMin);
    const std::int32_t relative = target - mDeviceUnitMappingOrigin;
    // A target exactly on an end counts as clamped too, as the two cannot be told apart here.
    const bool clamped = relative == mDeviceUnitRangeMin || relative == mDeviceUnitRangeMax;
    // At 50 steps per mm a request of 1.013 goes to 51 steps, or 1.02 mm, and leaves -0.007. The
    // same request again becomes 1.006, goes to 50 steps and leaves 0.006.
    mStepRemainder = clamped || scale == 0.0 || !std::isfinite(scale)
        ? 0.0
        : mRequestedPosition - static_cast<double>(relative) / scale;
    if (target == mTarget)
        return;
    // Stored before the current is checked, so that the reference run after switching on finds the
    // latest target.
    mTarget = target;
    if (mCurrentOff)
        return;
    moveToTarget(message.mBehavior, true);
}

void CFFYHandler::onMessage(const FFYI::CMsgFFYMoveToPositionSteps& message)
{
    // The request may come from outside: a target beyond the stepper's range
    // stops at its end, as a request in mm does.
    const std::int32_t lo = mDeviceUnitMappingOrigin + std::min(mDeviceUnitRangeMin, mDeviceUnitRangeMax);
    const std::int32_t hi = mDeviceUnitMappingOrigin + std::max(mDeviceUnitRangeMin, mDeviceUnitRangeMax);
    const std::int32_t target = std::clamp(message.mPositionSteps, lo, hi);
    if (target != message.mPositionSteps) {
        getTraceArea().traceText(TCSI::eTraceError,
            "PositionSteps " + std::to_string(message.mPositionSteps) + " outside the range " + std::to_string(lo)
                + ".." + std::to_string(hi) + ": moves to " + std::to_string(target));
    }
    if (target == mTarget)
        return;
    mTarget = target;
    if (mCurrentOff)
        return;
    if (mTarget == mPosition && !mRunner->isBusy())
        return;
    stepsToMm(mTarget, mRequestedPosition);
    // A request in steps is met exactly, so nothing of an earlier mm request may carry over.
    mStepRemainder = 0.0;
    // Uses the default ramp in both directions, unlike a request in mm.
    moveToTarget(message.mBehavior, false);
}

// Queues a reference run followed by a move back to mTarget as one composite command, so the feed
// ends where the last request wanted it. Behavior 0 waits for the calibration window. It does
// nothing while the current is off.
void CFFYHandler::calibrate(std::int32_t behavior)
{
    if (mCurrentOff)
        return;
    // Dropping queued moves loses no request, as mTarget keeps the latest one.
    mRunner->abortAll();
    // Set in advance, so from here on requests compare their target with the position the run ends
    // at.
    mPosition = mStepPositionAfterCalibration;
    auto* reference = new UHD::CStepperCmdCalibrate(
        nullptr, mExecutor.get(), mRampCalibrate, mStepPositionAfterCalibration, mCalibrationSteps, &mPosition);
    auto* back
        = new UHD::CStepperCmdMove(nullptr, mExecutor.get(), mRampDefault, mTarget, &mPosition, mCalculator.get());
    mRunner->run(
        new UHD::CStepperCmdComposite(behavior == 0 ? mCalibrationTrigger.get() : nullptr, reference, back, mThread));
}

void CFFYHandler::onMessage(const FFYI::CMsgFFYCalibrate& message) { calibrate(message.mBehavior); }

// Off drops what is queued and runs a command with the CurrentOff ramp that makes no move. On acts
// only after an off, and needs a reference run before the feed moves again.
void CFFYHandler::onMessage(const FFYI::CMsgFFYSetCurrent& message)
{
    if (message.mCurrentSetting != 0) {
        mRunner->abortAll();
        mRunner->run(new UHD::CStepperCmdNoMove(nullptr, mExecutor.get(), mRampCurrentOff, &mPosition));
        mCurrentOff = true;
        return;
    }
    if (!mCurrentOff)
        return;
    // Cleared first, because calibrate returns at once while it is set.
    mCurrentOff = false;
    calibrate(0);
}

// Finds the longest move in steps that the stroke can cause within the bounds and makes the enable
// window at least as long as that move takes.
void CFFYHandler::onMessage(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message)
{
    const double lower = message.mLowerBound;
    const double upper = message.mUpperBound;
    const double stroke = message.mMaxStroke;
    std::int32_t longest = 0;
    if (stroke > 0.0 && lower != upper) {
        // Positions stay absolute here: the conversion takes them so.
        double from = lower;
        // A copy, because mmToSteps would make from relative to the logical origin.
        double relative = lower;
        std::int32_t step = mmToSteps(relative);
        // A table that ends below the range would hold the walk still.
        const std::int32_t lastStep = mDeviceUnitMappingOrigin + mDeviceUnitRangeMax;
        // Walks the range one step at a time, as the table may make the same stroke a different
        // number of steps at different places. With 50 steps per mm, a lower bound of -2, a stroke
        // of 3 and zero origins, the first pass measures from -100 to 50, which is 150 steps. The
        // walk ends once the stroke reaches the upper bound, after the device range's last step,
        // or where the table has no position.
        while (true) {
            const double to = from + stroke;
            double toRelative = to;
            longest = std::max(longest, mmToSteps(toRelative) - step);
            ++step;
            if (!(upper > to) || step > lastStep)
                break;
            if (!stepsToMm(step, from))
                break;
        }
    }
    std::int32_t timeUs = 0;
    // The feed moves both ways, so the slower direction counts. An empty calculator, a stroke of 0
    // or equal bounds lead to no more than the time for 0 steps.
    if (mCalculator->getSize() != 0)
        timeUs = std::max(mCalculator->getWorstCaseTime(longest), mCalculator->getWorstCaseTime(-longest));
    mEnableTrigger->setMinWindowTime(static_cast<std::uint32_t>(std::max(timeUs, 0)));
}

// Follows the three parameters the constructor listens to. Values of an unexpected type are
// ignored and leave the state as it was.
void CFFYHandler::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    PARI::CVariant* value = valueOf(parameter);
    if (value == nullptr)
        return;
    switch (parameter->getId()) {
    case PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT: {
        if (!isNumber(*value))
            return;
        // Twice the distance from the range's end to the position after the reference run. With
        // 210 and 200 this is 20, and a largest balance of 5 gives 4 steps per unit, so a balance
        // of -3 puts the origin at -12.
        const std::int32_t span = 2 * (mStepPositionAfterCalibration - mDeviceUnitRangeMax);
        const PARI::CVariant* max = parameter->getMaxValue();
        const std::int32_t maxValue = max != nullptr && isNumber(*max) ? max->getInt() : 0;
        // Whole-number division, so the rest is dropped. A span not above 0 or a missing maximum
        // gives 0 per unit, and the origin goes to 0.
        const std::int32_t perUnit = span > 0 && maxValue != 0 ? span / maxValue : 0;
        // A balance from outside may lie beyond its own range, where no
        // step position is.
        const std::int64_t balance = value->getInt();
        // Compared in 64 bits, since the absolute value of the smallest int32 does not fit in 32.
        // The limit is symmetric: a maximum of 5 admits -5..5.
        if (maxValue != 0 && std::abs(balance) > std::abs(std::int64_t { maxValue })) {
            getTraceArea().traceText(TCSI::eTraceError, "SEW_FEED_DOG_BALANCE_ADJUSTMENT beyond its range ignored");
            return;
        }
        mDeviceUnitMappingOrigin = BTI::saturatedInt32(static_cast<double>(balance) * perUnit);
        // The request is kept relative to the logical origin.
        double requested = mRequestedPosition + mLogicalUnitMappingOrigin;
        // The same request in mm lies at other steps once the origin has moved, so the feed has to
        // follow.
        const std::int32_t target = mmToSteps(requested);
        if (target == mTarget)
            return;
        mTarget = target;
        // With the current off the new target waits for the reference run.
        if (!mCurrentOff)
            moveToTarget(0, true);
        return;
    }
    case PARI::ZEL_PRESSER_FOOT_NAME:
        // The foot's name decides only until the activation parameter has given a bool.
        if (!mUpperFeedModeForced && value->isString() && !value->getString().empty())
            mUpperFeedMode = namesUpperFeedFoot(value->getString());
        return;
    case PARI::ZEL_UPPER_FEED_IS_ACTIVATED:
        if (!value->isBool())
            return;
        // Set for false as well: an explicit "not activated" also outranks the foot's name.
        mUpperFeedModeForced = true;
        mUpperFeedMode = value->getBool();
        return;
    default:
        return;
    }
}

// Leaving the calibration submode passes an empty reference, which brings "Default" back, also in
// place of a strategy chosen by message.
void CFFYHandler::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    useDefault(message.mSubMode == kSubModeCalibrationButtonhole ? mRampStrategies.findStrategy("LMSCalibration")
                                                                 : IOPI::CStepperRampStrategyRef());
}

void CFFYHandler::onMessage(const FFYI::CMsgFFYStepperStrategy& message)
{
    useDefault(mRampStrategies.findStrategy(message.mStrategy));
}

// Called by the runner for a finished command; its target becomes the known position before the
// state is published.
void CFFYHandler::onCmdDone(UHDI::IStepperCmd* command)
{
    // The feed settles before its state is read while the shaft is in
    // the feed's window.
    if (mEnableTrigger->isReady())
        OMOSFactory::instance()->delayCurrentThread(kDoneDelayMs);
    mPosition = command->getTargetPosition();
    publishState(mPosition, mRequestedPosition);
}

} // namespace FFYOM2

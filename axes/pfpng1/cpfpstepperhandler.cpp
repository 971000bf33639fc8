/*
 * Turns position requests and calibration requests into stepper commands, and feeds the results
 * back to the owner and to the position parameter. The configuration has to be read first, since
 * it supplies the ramps, the travel and the time calculator that the commands use. A calibration
 * then has to finish before any move is accepted. Commands go to the runner, which answers through
 * onCmdDone or onCmdFailed; these update the position, the calibrated flag and the moving flag
 * that the getters and later requests rely on. A failed move leads back into calibration, which
 * also restores the last target.
 */
#include "axes/pfpng1/cpfpstepperhandler.h"

#include "axes/pcs/pcsattribute.h"
#include "axes/pfpng1/pfpng1trace.h"
#include "frame/bti/numerichelpers.h"
#include "io/uhd/csteppercmdcalibrate.h"
#include "io/uhd/csteppercmdcomposite.h"
#include "io/uhd/csteppercmdexecutormove.h"
#include "io/uhd/csteppercmdexecutorscript.h"
#include "io/uhd/csteppercmdmove.h"
#include "io/uhd/csteppercmdrunner.h"
#include "io/uhd/csteppercmdscript.h"
#include "io/uhd/csteppercmdtriggerumsrestricted.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cmath>
#include <limits>
#include <string>

namespace PFPNG1 {

namespace {

    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field);
        sink.addSimpleAttribute(attribute);
    }

    // Asks only whether the parameter has a value; the value itself is not used here.
    bool hasValue(PARI::PARAM_ID id) { return PARI::getParameter(id).hasValue(PARI::LAYER_TEMP, true); }

    void trace(std::int32_t level, const std::string& text)
    {
        if (getTraceArea().isEnabled(level))
            getTraceArea().traceText(level, text);
    }

} // namespace

// The condition set receivers start detached. Only calibrate attaches them, so a result for the
// same set cannot start a calibration nobody asked for.
CPFPStepperHandler::CPFPStepperHandler(IPresserFootStepperOwner& owner, OMThread* thread)
    : mOwner(owner)
    , mThread(thread)
    , mRequestedPosition("PresserFootStepperPosition[mm]: ", getTraceArea(), 0.0F)
    , mExecutor(std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, false))
    , mScriptExecutor(std::make_unique<UHD::CStepperCmdExecutorScript>())
    , mRunner(std::make_unique<UHD::CStepperCmdRunner>(thread))
    , mTrigger(std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(kWindowName, true))
{
    mRunner->setItsIStepperCmdRunnerCB(this);
    listenToConditionSet(false);
}

// Members are destroyed in reverse order of declaration, so mTrigger and mCalculator would go
// before the runner and its commands. Resetting the runner in the body puts it first.
CPFPStepperHandler::~CPFPStepperHandler()
{
    // The commands point at the executors, the trigger and the calculator.
    mRunner.reset();
}

// Fields are handed over by address under fixed names. These names tie them to the stored
// configuration, so renaming one loses the match with data already stored.
void CPFPStepperHandler::describe(SERI::ISerContext& sink)
{
    add(sink, "DeviceUnitRangeMin", &mDeviceUnitRangeMin);
    add(sink, "DeviceUnitRangeMax", &mDeviceUnitRangeMax);
    add(sink, "CalibrationSteps", &mCalibrationSteps);
    add(sink, "ConversionFactor", &mConversionFactor);
    add(sink, "StepPositionAfterCalibration", &mStepPositionAfterCalibration);
    add(sink, "CalibrationPosition", &mCalibrationPosition);
    add(sink, "CalibrateByScript", &mCalibrateByScript);
    SERI::CComplexAttribute strategies("StepperRampStrategies", &mRampStrategies);
    sink.addComplexAttribute(strategies);
}

// Returns false as soon as one check fails, and the time calculator and the owner's notice come
// only after all of them. A caller must not move the stepper after a false result.
bool CPFPStepperHandler::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        trace(TCSI::eTraceError, std::string("Configuration ") + kClassName + " not loaded");
        return false;
    }
    // The stepper's travel is the span of its range.
    const std::int64_t span = static_cast<std::int64_t>(mDeviceUnitRangeMax) - mDeviceUnitRangeMin;
    if (span < std::numeric_limits<std::int32_t>::min() || span > std::numeric_limits<std::int32_t>::max()) {
        trace(TCSI::eTraceError,
            std::string("Configuration ") + kClassName + ": the device range " + std::to_string(mDeviceUnitRangeMin)
                + ".." + std::to_string(mDeviceUnitRangeMax) + " spans more than 32 bits");
        return false;
    }
    // Every conversion multiplies or divides by the factor.
    if (!std::isfinite(mConversionFactor) || mConversionFactor == 0.0) {
        trace(TCSI::eTraceError,
            std::string("Configuration ") + kClassName + ": the conversion factor " + std::to_string(mConversionFactor)
                + " is no step count a mm");
        return false;
    }
    mRampDefault = mRampStrategies.findStrategy("Default");
    mRampCalibrate = mRampStrategies.findStrategy("Calibrate");
    if (!mRampDefault || !mRampCalibrate) {
        trace(TCSI::eTraceError, "Ramp strategy Default or Calibrate missing");
        return false;
    }
    mCalculator = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
    mCalculator->calculate(mRampDefault, mDeviceUnitRangeMax - mDeviceUnitRangeMin);
    // Neither a position nor a target is known yet, so the owner gets both as empty.
    mOwner.onStepperStateChanged(std::nullopt, std::nullopt);
    return true;
}

double CPFPStepperHandler::effectiveCalibrationPosition() const
{
    // Anyone may publish the parameter: a value that is no finite number is
    // told and counts as none.
    float value = 0.0F;
    if (!PARI::getFloatParameterValue(PARI::ZEL_PFP_CALIBRATION_POSITION, value, &getTraceArea()))
        return mCalibrationPosition;
    // Mirrors the published value around the configured one: with 10.5 configured and 10.0
    // published the result is 11.0. A published value equal to the configured one changes nothing.
    return 2.0 * mCalibrationPosition - static_cast<double>(value);
}

// With calibration position 10.5, factor 39.5 and step 0 after calibration, 2.0 mm gives -8.5 *
// 39.5 = -335.75, cut towards zero to -335. The clamp to the travel comes later, in moveToSteps.
std::int32_t CPFPStepperHandler::mmToSteps(double mm) const
{
    // Beyond the 32-bit range a target ends at the nearer end and is clamped
    // to the travel. One that is no number gives step 0, a real position:
    // the requests and the control step refuse such targets before they
    // convert them.
    return PCS::toInt32(std::trunc((mm - effectiveCalibrationPosition()) * mConversionFactor)
        + static_cast<double>(mStepPositionAfterCalibration));
}

// Inverse of mmToSteps except for the fraction lost there: step -335 gives 10.5 - 335 / 39.5,
// about 2.019 mm, not the 2.0 mm requested. The division relies on readConfiguration having
// refused a factor of zero.
double CPFPStepperHandler::stepsToMm(std::int32_t steps) const
{
    return effectiveCalibrationPosition()
        - static_cast<double>(mStepPositionAfterCalibration - steps) / mConversionFactor;
}

// The output is written even while the stepper moves, but then it is only the last stored
// position; the return value tells whether it counts.
bool CPFPStepperHandler::getPositionSteps(std::int32_t& steps) const
{
    steps = mPosition;
    return !mMoving;
}

bool CPFPStepperHandler::getPositionMm(double& mm) const
{
    mm = mPositionMm;
    return !mMoving;
}

// A null pointer publishes the parameter without a value, which listeners read as "moving". The
// two further values are -20 and 20 mm.
void CPFPStepperHandler::publishPosition(const double* mm)
{
    auto* value = mm != nullptr ? new PARI::CVariant(static_cast<float>(*mm)) : nullptr;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(new PARI::CParameter(
        PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, value, new PARI::CVariant(-20.0F), new PARI::CVariant(20.0F))));
}

void CPFPStepperHandler::moveToMm(double mm)
{
    // Records the request as it came, before rounding and clamping, and even if moveToSteps then
    // drops it.
    mRequestedPosition.value = static_cast<float>(mm);
    moveToSteps(mmToSteps(mm));
}

// Clamps first, so two different targets beyond the same end become one and the second is dropped
// as a repeat. With a maximum of 400, requests for 450 and then 500 start a single move to 400.
void CPFPStepperHandler::moveToSteps(std::int32_t target)
{
    if (target < mDeviceUnitRangeMin) {
        trace(TCSI::eTraceWarning, "aPositionHS < myDeviceUnitRangeMin");
        target = mDeviceUnitRangeMin;
    }
    if (target > mDeviceUnitRangeMax) {
        trace(TCSI::eTraceWarning, "aPositionHS > myDeviceUnitRangeMax");
        target = mDeviceUnitRangeMax;
    }
    // An uncalibrated stepper has no reliable step count, so the request is dropped and not
    // remembered. The repeat check uses the last target rather than the position, so it also holds
    // while that move is still running.
    if (!mCalibrated || target == mLastTarget)
        return;
    mLastTarget = target;
    // The parameter loses its value before the command starts, so no listener takes the old
    // position for the current one during the move.
    publishPosition(nullptr);
    trace(TCSI::eTraceInfo, "Move from " + std::to_string(mPosition) + " to " + std::to_string(target));
    mRunner->run(
        new UHD::CStepperCmdMove(nullptr, mExecutor.get(), mRampDefault, target, &mPosition, mCalculator.get()));
    mOwner.onStepperStateChanged(std::nullopt, target);
    mMoving = true;
}

void CPFPStepperHandler::releaseBootToken() { mBootToken.reset(); }

void CPFPStepperHandler::calibrateAtBoot(SYMI::CConfirmationTokenPtr token)
{
    // By script the token is not kept here, so the boot does not wait for the script through this
    // object. Otherwise it is held until a command ends or calibrate finds no start position from
    // the FPGA.
    if (!mCalibrateByScript)
        mBootToken = std::move(token);
    calibrate(false);
}

void CPFPStepperHandler::calibrate(bool immediate)
{
    const bool fpga = hasValue(PARI::SRC_POSITION_START_FPGA);
    if (!fpga)
        releaseBootToken();
    // Three cases skip the condition set: calibration by script, an immediate one after a stall,
    // and a missing FPGA start position. Only the remaining case waits for the operator's side,
    // and runCalibration then follows from the result message.
    if (mCalibrateByScript || immediate || !fpga) {
        runCalibration(immediate);
        return;
    }
    // Attached before the request is sent, so that an early answer is not missed.
    listenToConditionSet(true);
    checkConditionSet();
}

void CPFPStepperHandler::listenToConditionSet(bool on)
{
    if (on) {
        CCVI::CMsgCCVConditionSetResult::Receiver::attachToChannel();
        CCVI::CMsgCCVConditionSetUserCancelled::Receiver::attachToChannel();
    } else {
        CCVI::CMsgCCVConditionSetResult::Receiver::detachFromChannel();
        CCVI::CMsgCCVConditionSetUserCancelled::Receiver::detachFromChannel();
    }
}

void CPFPStepperHandler::checkConditionSet()
{
    auto* request = CCVI::CMsgCCVCheckAndAssertConditionSet::create(true);
    if (request == nullptr)
        return;
    request->mConditionName = mConditionSetName;
    request->mQuery = false;
    CCVI::CMsgCCVCheckAndAssertConditionSet::Sender::sendMessage(request);
}

// A result that is not ok leaves the receivers attached, so a later good one still starts the
// calibration. On a good one they are detached first, which keeps a repeated result from starting
// a second run.
void CPFPStepperHandler::onMessage(const CCVI::CMsgCCVConditionSetResult& message)
{
    if (message.mConditionName != mConditionSetName || !message.mOk)
        return;
    listenToConditionSet(false);
    CCVI::CMsgCCVIgnoreConditionSet::Sender::send(mConditionSetName);
    runCalibration(false);
}

// A cancel does not give up the calibration: the current request is withdrawn and a new one sent,
// with the receivers still attached.
void CPFPStepperHandler::onMessage(const CCVI::CMsgCCVConditionSetUserCancelled& message)
{
    if (message.mConditionName != mConditionSetName)
        return;
    CCVI::CMsgCCVIgnoreConditionSet::Sender::send(mConditionSetName);
    checkConditionSet();
}

// An immediate run passes no trigger; any other waits on mTrigger. In a composite command the
// trigger sits on the outer command, and the inner ones get null so that they follow without a
// wait of their own.
void CPFPStepperHandler::runCalibration(bool immediate)
{
    UHDI::IStepperCmdTrigger* trigger = immediate ? nullptr : mTrigger.get();
    // Queued commands go first, since their targets belong to the old step count. Clearing
    // mCalibrated then makes moveToSteps refuse requests until the new count is established.
    mRunner->abortAll();
    mCalibrated = false;
    mPosition = mStepPositionAfterCalibration;
    UHDI::IStepperCmd* command = nullptr;
    if (mCalibrateByScript) {
        // By script, the stepper first goes to the step position expected after calibration, and
        // the script runs from there.
        command = new UHD::CStepperCmdComposite(trigger,
            new UHD::CStepperCmdMove(nullptr, mExecutor.get(), mRampCalibrate, mPosition, &mPosition),
            new UHD::CStepperCmdScript(nullptr, mScriptExecutor.get(), kCalibrationScript, &mPosition), mThread);
    } else if (mStepPositionAfterCalibration == mLastTarget) {
        // The reference run already ends at the last target, so no move has to follow.
        command = new UHD::CStepperCmdCalibrate(
            trigger, mExecutor.get(), mRampCalibrate, mStepPositionAfterCalibration, mCalibrationSteps, &mPosition);
    } else {
        // Returns to where the stepper was last sent. With 0 after calibration and a last target
        // of 120, the run ends at 0 and the move goes on to 120. Without it, a repeated request
        // for 120 would be dropped although the stepper stood at 0.
        command = new UHD::CStepperCmdComposite(trigger,
            new UHD::CStepperCmdCalibrate(
                nullptr, mExecutor.get(), mRampCalibrate, mStepPositionAfterCalibration, mCalibrationSteps, &mPosition),
            new UHD::CStepperCmdMove(
                nullptr, mExecutor.get(), mRampDefault, mLastTarget, &mPosition, mCalculator.get()),
            mThread);
    }
    // A calibration is never merged into a later move.
    command->setMergeable(false);
    mRunner->run(command);
}

void CPFPStepperHandler::onCmdDone(UHDI::IStepperCmd* command)
{
    // A finished command does not prove a calibration by script; there the flag is set by the
    // v_PFPCalibrationOffset message.
    if (!mCalibrated && !mCalibrateByScript)
        mCalibrated = true;
    releaseBootToken();
    mPosition = command->getTargetPosition();
    trace(TCSI::eTraceInfo, "Position after Move " + std::to_string(mPosition));
    mPositionMm = stepsToMm(mPosition);
    // Position, millimetres and flag are all updated before the owner is told, so an owner that
    // reads them back in the callback gets the new values.
    mMoving = false;
    mOwner.onStepperStateChanged(mPosition, std::nullopt);
    publishPosition(&mPositionMm);
}

// A failed reference run without a script is handled as done, so the stepper counts as calibrated.
// A failure after calibration means lost steps and leads to an immediate new calibration.
void CPFPStepperHandler::onCmdFailed(UHDI::IStepperCmd* command)
{
    if (!mCalibrated && !mCalibrateByScript) {
        onCmdDone(command);
        return;
    }
    if (mBootToken) {
        mBootToken->fail();
        mBootToken.reset();
    }
    // Not yet calibrated, by script: the calibration itself failed (its
    // script missing or failing), and another would fail the same way at
    // once, for ever. It stays uncalibrated until calibrated again.
    if (!mCalibrated) {
        trace(TCSI::eTraceError, "Calibration by script failed");
        return;
    }
    trace(TCSI::eTraceError, "Move failed. Steps are lost (stall). Try to calibrate PFP");
    calibrate(true);
}

void CPFPStepperHandler::onMessage(const PFPI::CMsgPFPStepperStrategy& message)
{
    // Replaces the ramp for the moves created from now on. An unknown name falls back to
    // "Default", so the ramp does not stay empty.
    mRampDefault = mRampStrategies.findStrategy(message.mStrategy);
    if (!mRampDefault)
        mRampDefault = mRampStrategies.findStrategy("Default");
}

void CPFPStepperHandler::onMessage(const MSGI::CMsgValue& message)
{
    if (message.getName() != "v_PFPCalibrationOffset")
        return;
    // Steps, as far as a position can hold them.
    std::int32_t steps = 0;
    std::int32_t position = 0;
    // Two checks, because a valid offset can still give a position out of range. With 100 after
    // calibration, an offset of 30 gives 70, but -2147483600 would give 2147483700, above the
    // 32-bit maximum, and the message is ignored.
    if (!BTI::toInt32(message.getValue(), steps)
        || !BTI::toInt32(static_cast<double>(mStepPositionAfterCalibration) - steps, position)) {
        getTraceArea().traceText(TCSI::eTraceError,
            "v_PFPCalibrationOffset " + std::to_string(message.getValue()) + " is no step position: ignored");
        return;
    }
    mCalibrated = true;
    mPosition = position;
}

} // namespace PFPNG1

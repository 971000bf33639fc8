/*
 * Works out the height of the presser foot from a counter input and an overlift input and fills
 * the sample for the control step. An edge of the overlift input is queued by onInterrupt and
 * handled later in onOverlift, where the first high level ties the counter to the reference and
 * later ones are checked against it. getFootPosition converts counts to mm, or uses the published
 * stepper position when the counter gives no value. The observer takes its calibration from the
 * configured members, so readConfiguration has to run before initialize. The last deviation is
 * shared by the whole process, not held per observer.
 */
#include "axes/pfpng1/cpresserfootmeasure.h"

#include "axes/pfpng1/cpfpconditioncontroller.h"
#include "axes/pfpng1/pfpng1events.h"
#include "axes/pfpng1/pfpng1trace.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/iosservicemgr.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/imachineposition.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <cmath>
#include <string>

namespace PFPNG1 {

namespace {

    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field);
        sink.addSimpleAttribute(attribute);
    }

    void trace(std::int32_t level, const std::string& text)
    {
        if (getTraceArea().isEnabled(level))
            getTraceArea().traceText(level, text);
    }

    // The point, started and enabled; null when absent.
    IOPI::IIOPoint* lookUp(IOPI::IIOPointMGR& points, const char* name)
    {
        // Gives null for an unknown name; starting and enabling is left to activate().
        return points.hasIOPoint(name) ? points.getIOPoint(name) : nullptr;
    }

    bool activate(IOPI::IIOPoint& point) { return point.startup() && point.enable(); }

    // The last d of the position, kept for the process.
    std::int32_t gLastDeviation = 0;

    // Anyone may publish the parameter: a value that is no finite number is
    // told and counts as none.
    bool latestFloat(PARI::PARAM_ID id, float& value)
    {
        return PARI::getFloatParameterValue(id, value, &getTraceArea());
    }

} // namespace

// ---- position observer

CPresserFootMeasure::CPresserFootPosition::CPresserFootPosition(double calibrationPosition, double factor, double,
    const SYMI::CConfirmationTokenPtr& token, CPFPConditionController* conditions, OMThread* thread)
    : OMReactive(thread)
    , mCalibrationPosition(calibrationPosition)
    , mFactor(factor)
    , mPositionObservable("PresserfootPosition[mm]", getTraceArea(), 0.0F)
    , mRawObservable("RawPresserfootPosition[inc]", getTraceArea(), 0)
    , mConditions(conditions)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr) {
        if (IOPI::IIOPoint* point = lookUp(*points, kOverliftInput)) {
            mOverliftInput = IOPI::asDigitalInput(point);
            // The callback is registered after the point runs. If a step fails the pointer is
            // cleared, so the destructor does not take off a callback that was not registered, and
            // the foot stays unreferenced.
            if (mOverliftInput == nullptr || !activate(*mOverliftInput) || !mOverliftInput->registerInterruptCB(this)) {
                trace(TCSI::eTraceError, std::string(kOverliftInput) + " not usable");
                mOverliftInput = nullptr;
                if (token)
                    token->fail();
            }
        } else {
            // Without an overlift point no edge can set the reference, so the counter is taken as
            // it is, with offset 0.
            mReferenced = true;
        }
        // Only its kind counts: a counter that does not read shows when the
        // foot position is computed.
        if (IOPI::IIOPoint* point = lookUp(*points, kCounterInput)) {
            mCounterInput = IOPI::asDigitalInput(point);
            if (mCounterInput != nullptr)
                activate(*mCounterInput);
        }
    } else {
        // With no registry there is no counter either: getFootPosition then works from the stepper
        // position, which needs no reference.
        mReferenced = true;
    }
    listenToParameter(PARI::ZEL_PFP_CALIBRATION_POSITION, true);
    registerWindow(mWindowName, 0);
}

CPresserFootMeasure::CPresserFootPosition::~CPresserFootPosition()
{
    // Overlift events still queued go before the callbacks are taken off,
    // and no step of it runs meanwhile.
    const auto step = leaveQueue();
    if (mOverliftInput != nullptr)
        mOverliftInput->unregisterInterruptCB(this);
    unregisterWindow(mWindowName);
    listenToParameter(PARI::ZEL_PFP_CALIBRATION_POSITION, false);
}

void CPresserFootMeasure::CPresserFootPosition::resetLastDeviation() { gLastDeviation = 0; }

std::int32_t CPresserFootMeasure::CPresserFootPosition::getCounterRange() const
{
    return mCounterInput != nullptr ? mCounterInput->getRangeMax() + 1 : 256;
}

// Shifts a count so that the reference lies at n / 2. With n = 256 and the reference at count 200
// the offset is -72: count 200 gives 128, and count 10 gives -62, wrapped to 194. One correction
// by n is enough, because the offset is at most n / 2 in size.
std::int32_t CPresserFootMeasure::CPresserFootPosition::normalise(std::int32_t count) const
{
    const std::int32_t n = getCounterRange();
    std::int32_t k = count + mCounterOffset;
    if (k > n)
        k -= n;
    else if (k < 0)
        k += n;
    return k;
}

void CPresserFootMeasure::CPresserFootPosition::onInterrupt()
{
    // The count is read here and travels with the event, since the foot may have moved on by the
    // time the event is handled. A read that fails goes on as 0.
    std::int32_t count = 0;
    if (mCounterInput != nullptr && !mCounterInput->getValue(count))
        count = 0;
    std::int32_t in = 0;
    if (mOverliftInput != nullptr && !mOverliftInput->getValue(in))
        in = 0;
    // The edge is dropped while more than kMaxQueuedEvents wait, so a chattering input cannot fill
    // the queue without limit.
    if (evPFPFootOverlift::getWaitingCount() > kMaxQueuedEvents)
        return;
    auto* ev = new evPFPFootOverlift(count, in >= 1);
    if (!gen(ev))
        TCSI::assertFailed("cpresserfootmeasure", __LINE__);
}

OMTakeResult CPresserFootMeasure::CPresserFootPosition::consumeEvent(OMEvent& ev)
{
    if (ev.getId() != evPFPFootOverlift::kId)
        return OMReactive::consumeEvent(ev);
    // The cast relies on the id check above; other events have already gone to the base class.
    const auto& overlift = static_cast<const evPFPFootOverlift&>(ev);
    onOverlift(overlift.mCount, overlift.mLevel);
    return OMTakeResult::Consumed;
}

void CPresserFootMeasure::CPresserFootPosition::onOverlift(std::int32_t count, bool level)
{
    trace(TCSI::eTraceInfo,
        "Overlift Event on Position " + std::to_string(count) + " aIn: " + std::to_string(level ? 1 : 0));
    const std::int32_t n = getCounterRange();
    bool reference = false;
    if (!mReferenced) {
        if (level) {
            mReferenced = true;
            // Puts the reference in the middle of the range, as far as possible from the wrap.
            // With n = 256, count 200 and a tolerance of 10 the offset is -72 and the bounds are
            // 118 and 138. A later edge at count 205 normalises to 133 and passes; one at 215
            // gives 143 and is reported with deviation 15.
            mCounterOffset = n / 2 - count;
            mUpperBound = n / 2 + mTolerance;
            mLowerBound = n / 2 - mTolerance;
            reference = true;
        } else {
            mOverlift = false;
        }
    }
    // The reference edge goes on as a rising edge of the referenced foot, so
    // it sets the overlift and a second rising edge after it is a glitch.
    if (mReferenced && !level) {
        mOverlift = false;
    } else if (mReferenced) {
        // The level in the event dates from the interrupt. The input is read again, and a high
        // level that has already gone counts as a glitch and skips the check for lost counts.
        std::int32_t now = 0;
        if (mOverliftInput == nullptr || !mOverliftInput->getValue(now) || now == 0) {
            trace(TCSI::eTraceWarning, "Glitch on PresserfootOverlift LOW signal");
            mOverlift = false;
            return;
        }
        // A second high level without a low one between them is not a new lift, so its count is
        // not checked.
        if (mOverlift) {
            trace(TCSI::eTraceWarning, "Glitch on PresserfootOverlift HIGH signal");
            return;
        }
        mOverlift = true;
        // On the reference edge itself this gives exactly n / 2, so the check below cannot fail
        // there.
        const std::int32_t normalised = normalise(count);
        if (normalised > mUpperBound || normalised < mLowerBound) {
            trace(TCSI::eTraceError, "Lost Steps! Deviation: " + std::to_string(normalised - n / 2));
            // The offset and the bounds stay as they are: a deviation is reported, not corrected.
            if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
                exceptions->raiseException(new EXMI::CZEL_HwError("PresserFootPosition lost steps", 0));
        }
    }
    // The edge that sets the reference is not passed on to the condition controller; later changes
    // are, as are low levels before it.
    if (!reference && mConditions != nullptr)
        mConditions->setOverlift(mOverlift);
}

void CPresserFootMeasure::CPresserFootPosition::publishPosition(float position)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_POSITION, new PARI::CVariant(position),
            new PARI::CVariant(0.0F), new PARI::CVariant(20.0F))));
}

bool CPresserFootMeasure::CPresserFootPosition::getFootPosition(float& position)
{
    // Before the reference is known a count has no meaning in mm; the caller's value is left
    // untouched.
    if (!mReferenced)
        return false;
    std::int32_t raw = 0;
    if (mCounterInput != nullptr && mCounterInput->getValue(raw)) {
        if (mRawObservable.value.load() != raw)
            mRawObservable.value = raw;
        // d is the distance from the reference in counts. With a factor of -0.14 and a calibration
        // position of 10.5, a normalised 138 of 256 gives d = 10 and 10.5 - 1.4 = 9.1 mm; at the
        // reference the result is the calibration position itself.
        const std::int32_t d = normalise(raw) - getCounterRange() / 2;
        position = static_cast<float>(d * mFactor + mCalibrationPosition);
        // Compares whole counts rather than floats, so a standing foot does not send a message for
        // each sample.
        if (d != gLastDeviation) {
            gLastDeviation = d;
            trace(TCSI::eTraceInfo, "aPosition: " + std::to_string(position));
            mPositionObservable.value = position;
            publishPosition(position);
        }
        return true;
    }
    float stepper = 0.0F;
    if (!latestFloat(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, stepper))
        return false;
    // A stepper position below zero is reported as 0: -3.0 becomes 0.0.
    position = stepper < 0.0F ? 0.0F : stepper;
    float last = 0.0F;
    // Publishes when the value differs from the last one published, or when there is no readable
    // last one.
    if (!latestFloat(PARI::ZEL_PRESSER_FOOT_POSITION, last) || last != position)
        publishPosition(position);
    return true;
}

void CPresserFootMeasure::CPresserFootPosition::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    float value = 0.0F;
    if (parameter.isNull() || parameter->getId() != PARI::ZEL_PFP_CALIBRATION_POSITION
        || !PARI::readFloatValue(
            parameter->getValue(PARI::LAYER_TEMP, true), PARI::ZEL_PFP_CALIBRATION_POSITION, value, &getTraceArea()))
        return;
    // Mirrors the value at the nominal position: with 10.5 nominal, a value of 11.0 gives 21.0 -
    // 11.0 = 10.0, and 10.5 leaves it at 10.5. It changes this observer, not the configured member
    // of the measurement.
    mCalibrationPosition = 2.0 * mNominalCalibrationPosition - static_cast<double>(value);
}

void CPresserFootMeasure::CPresserFootPosition::onMessage(const MSGI::CMsgValue& message)
{
    // A value above 0 drops the reference, so getFootPosition fails until the next high level on
    // the overlift input sets a new offset. Zero or less does nothing.
    if (message.getName() == "v_PFPCalibrationReset") {
        if (message.getValue() > 0.0)
            mReferenced = false;
    } else if (message.getName() == "v_PFPMeasureFactor") {
        // The factor scales every position published: one that is no finite
        // number is told and ignored.
        if (std::isfinite(message.getValue()))
            mFactor = message.getValue();
        else
            trace(TCSI::eTraceError, "v_PFPMeasureFactor is no finite number: ignored");
    }
}

// ---- measurement

CPresserFootMeasure::CPresserFootMeasure(CPFPConditionController* conditions, OMThread* thread)
    : mThread(thread)
    , mConditions(conditions)
{
}

CPresserFootMeasure::~CPresserFootMeasure() = default;

void CPresserFootMeasure::describe(SERI::ISerContext& sink)
{
    add(sink, "CalibrationPosition", &mCalibrationPosition);
    add(sink, "Factor", &mFactor);
    add(sink, "Offset", &mOffset);
    add(sink, "ExceptionRange", &mExceptionRange);
}

bool CPresserFootMeasure::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        trace(TCSI::eTraceError, std::string("Configuration ") + kClassName + " not loaded");
        return false;
    }
    return true;
}

// A failing input fails the token but does not end the method: the remaining inputs are still set
// up and the observer is built in each case. The token may be empty, hence the test before each
// use.
void CPresserFootMeasure::initialize(SYMI::CConfirmationTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr) {
        trace(TCSI::eTraceError, "No IO-point registry");
        if (token)
            token->fail();
    }
    if (IOPI::IIOPoint* speed = points != nullptr ? lookUp(*points, "diActualSpeed") : nullptr) {
        // The machine gives the speed as a digital input in rpm.
        mSpeed = IOPI::asDigitalInput(speed);
        // A point that is an ISpeedMeasuring but no digital input is accepted too; mSpeed then
        // stays null and sample reports speed 0.
        const bool kind = mSpeed != nullptr || dynamic_cast<IOPI::ISpeedMeasuring*>(speed) != nullptr;
        if (!kind || !activate(*speed)) {
            trace(TCSI::eTraceError, "diActualSpeed is no usable speed input");
            mSpeed = nullptr;
            if (token)
                token->fail();
        }
    }
    if (IOPI::IIOPoint* position = points != nullptr ? lookUp(*points, "IO_MachinePosition") : nullptr) {
        // Only its kind counts: a failed activation shows when it is read.
        mMachinePosition = IOPI::asMachinePosition(position);
        if (mMachinePosition == nullptr) {
            trace(TCSI::eTraceError, "IO_MachinePosition is no machine-position input");
            if (token)
                token->fail();
        } else {
            activate(*mMachinePosition);
        }
    }
    // The configured values are copied into the observer here; changing the members later has no
    // effect on it.
    mPosition
        = std::make_unique<CPresserFootPosition>(mCalibrationPosition, mFactor, mOffset, token, mConditions, mThread);
}

void CPresserFootMeasure::sample(PCSI::CPresserFootSample& sample, double stepperMm, bool stepperBusy)
{
    std::int32_t speed = 0;
    sample.speed = mSpeed != nullptr && mSpeed->getValue(speed) ? speed : 0;
    std::int32_t count = 0;
    // Whole-number arithmetic drops the fraction: count 72 gives 180, count 37 gives 92 rather
    // than 92.5. When the position cannot be read, the angle already in the sample stays.
    if (mMachinePosition != nullptr && mMachinePosition->getPosition(count))
        sample.shaftAngle = static_cast<float>(static_cast<std::uint32_t>(count) * 360U / 144U);
    float foot = 0.0F;
    // A missing observer or an unreferenced foot is entered as 0.0.
    if (mPosition == nullptr || !mPosition->getFootPosition(foot))
        foot = 0.0F;
    sample.footPosition = foot;
    sample.forcedWindow = false;
    sample.stepperPosition = static_cast<float>(stepperMm);
    sample.stepperBusy = stepperBusy;
    OSSI::readHighResCounter(sample.timeStamp);
}

} // namespace PFPNG1

/*
 * Runs the cyclic control of the presser foot: a state chart samples the foot while it is being
 * positioned and corrects its height while pressure is controlled. Timer ticks, control-unit
 * messages and stepper reports become events that pass through take, which drops them until the
 * behaviour has started. Move requests go to the stepper unless control holds the foot;
 * moveRequest decides that. takeSample leaves the latest measurement in mSample and mSampleBusy
 * for controlStep. readConfiguration has to come before initialize, as it supplies the cycle time
 * and, without a factory, the control unit.
 */
#include "axes/pfpng1/cpresserfootpressure.h"

#include "axes/pfpi/ipresserfootcontrolunit.h"
#include "axes/pfpng1/cpfpconditioncontroller.h"
#include "axes/pfpng1/cpfpstepperhandler.h"
#include "axes/pfpng1/cpresserfootcontrolunitconst.h"
#include "axes/pfpng1/cpresserfootmeasure.h"
#include "axes/pfpng1/pfpng1trace.h"
#include "frame/mmu/ctypedevent.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <cmath>
#include <string>

namespace PFPNG1 {

namespace {

    // The states tell events apart by kId alone, so each event here needs an id of its own.
    template <class Derived, OMEventId Id> using CEvent = MMU::CTypedEvent<Derived, Id, 0, CPresserFootPressure>;

    class toInPressureRange_CPresserFootPressure_Event
        : public CEvent<toInPressureRange_CPresserFootPressure_Event, 31000> {
    public:
        ZEL_EVENT(toInPressureRange_CPresserFootPressure_Event)
    };
    class toOffPressureRange_CPresserFootPressure_Event
        : public CEvent<toOffPressureRange_CPresserFootPressure_Event, 31001> {
    public:
        ZEL_EVENT(toOffPressureRange_CPresserFootPressure_Event)
    };
    class toTimer_CPresserFootPressure_Event : public CEvent<toTimer_CPresserFootPressure_Event, 31003> {
    public:
        ZEL_EVENT(toTimer_CPresserFootPressure_Event)
    };

    using evIn = toInPressureRange_CPresserFootPressure_Event;
    using evOff = toOffPressureRange_CPresserFootPressure_Event;
    using evTimer = toTimer_CPresserFootPressure_Event;

    void trace(std::int32_t level, const std::string& text)
    {
        if (getTraceArea().isEnabled(level))
            getTraceArea().traceText(level, text);
    }

} // namespace

// ROOT { PositionPresserFoot (initial), ControlPressureFrame { wait (initial), ControlPressure } }
struct CPresserFootPressure::Chart : OMChart<CPresserFootPressure, Chart> {
    using OMChart::OMChart;

    class CPresserFootPressure_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Samples the foot on entry and once a cycle.
    class CPresserFootPressure_PositionPresserFoot : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().takeSample(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evTimer::kId:
                // A transition to itself: entering the state again runs entryAction, which takes
                // this cycle's sample.
                return go(*this);
            case evIn::kId:
                // Control needs a unit and the foot standing in the range.
                if (!o().canControl())
                    return OMTakeResult::NotConsumed;
                return go(chart().wait);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPresserFootPressure_ControlPressureFrame : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled at the frame so that it ends both wait and control; the two leaves do not
            // consume it and it passes up to here.
            if (ev.getId() == evOff::kId)
                return go(chart().positionPresserFoot);
            return OMTakeResult::NotConsumed;
        }
    };

    // The first cycle after entering control only waits.
    class CPresserFootPressure_wait : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evTimer::kId)
                return go(chart().controlPressure);
            return OMTakeResult::NotConsumed;
        }
    };

    class CPresserFootPressure_ControlPressure : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evTimer::kId)
                return go(*this, [this] { o().controlStep(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are built in the order of declaration, so a parent state has to stand before its
    // children, which take a reference to it.
    CPresserFootPressure_ROOT root { *this };
    CPresserFootPressure_PositionPresserFoot positionPresserFoot { *this, root, "PositionPresserFoot", OMInitial };
    CPresserFootPressure_ControlPressureFrame controlPressureFrame { *this, root };
    CPresserFootPressure_wait wait { *this, controlPressureFrame, "wait", OMInitial };
    CPresserFootPressure_ControlPressure controlPressure { *this, controlPressureFrame, "ControlPressure" };
};

CPresserFootPressure::CPresserFootPressure(OMThread* thread)
    : OMReactive(thread)
    , mCalibration(std::make_unique<PARI::CPublicParamSetPacker>(kCalibrationSet))
{
    mChart.make(*this);
    if (PFPI::IPresserFootControlFactory* factory = PFPI::IPresserFootControlFactory::getInstance())
        mControlUnit = factory->createControlUnit();
    mConditions = std::make_unique<CPFPConditionController>(thread);
    // The measurement keeps a plain pointer to the condition controller, which therefore has to
    // exist first.
    mMeasure = std::make_unique<CPresserFootMeasure>(mConditions.get(), thread);
    mStepper = std::make_unique<CPFPStepperHandler>(*this, thread);
}

// Stops the cycle before the members that a tick works with are destroyed.
CPresserFootPressure::~CPresserFootPressure() { stopTimer(); }

void CPresserFootPressure::describe(SERI::ISerContext& sink)
{
    // TimeMs has no default: a record without it is refused after the read.
    SERI::CSimpleAttribute<std::int32_t> time("TimeMs", &mTimeMs, false);
    sink.addSimpleAttribute(time);
    SERI::CSimpleAttribute<std::int32_t> begin("PressureRangeBegin", &mPressureRangeBegin);
    sink.addSimpleAttribute(begin);
    SERI::CSimpleAttribute<std::int32_t> end("PressureRangeEnd", &mPressureRangeEnd);
    sink.addSimpleAttribute(end);
}

bool CPresserFootPressure::readConfiguration()
{
    bool ok = mCalibration->loadAndPublish();
    if (!ok)
        trace(TCSI::eTraceError, std::string("Parameter set ") + kCalibrationSet + " not loaded");
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Cleared before loading, so that a record without TimeMs ends in the refusal below and does
    // not pass on a period left from an earlier read.
    mTimeMs = 0;
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        trace(TCSI::eTraceError, std::string("Configuration ") + kClassName + " not loaded");
        ok = false;
    } else if (mTimeMs <= 0) {
        // A cycle without a period would spin.
        trace(TCSI::eTraceError, "TimeMs " + std::to_string(mTimeMs) + " refused: the control cycle needs a period");
        ok = false;
    }
    // The call stands left of && so that it runs even after an earlier failure; each part gets its
    // configuration and reports its own errors.
    ok = mStepper->readConfiguration() && ok;
    ok = mMeasure->readConfiguration() && ok;
    if (mControlUnit == nullptr) {
        // Built after the stepper has read its configuration, because the full travel is the
        // stepper's lowest position converted to mm. mConstUnit owns the unit; mControlUnit points
        // to it.
        mConstUnit
            = std::make_unique<CPresserFootControlUnitConst>(mStepper->stepsToMm(mStepper->getDeviceUnitRangeMin()));
        mControlUnit = mConstUnit.get();
    }
    ok = mControlUnit->readConfiguration() && ok;
    return ok;
}

void CPresserFootPressure::initialize(SYMI::CConfirmationTokenPtr token)
{
    if (mControlUnit != nullptr)
        mControlUnit->initialize(token);
    mStepper->initialize(token);
    mMeasure->initialize(token);
    mConditions->startBehavior();
    // Without a valid period no timer runs, and the chart then cannot get from wait to control. A
    // tick arriving before startBehavior is dropped by take.
    if (mTimeMs > 0)
        startTimerCyclic(static_cast<std::uint32_t>(mTimeMs));
    startBehavior();
}

void CPresserFootPressure::stopCycle(SYMI::CConfirmationTokenPtr) { stopTimer(); }

bool CPresserFootPressure::isInPressureRange(std::int32_t steps) const
{
    // End is the lower limit and begin the upper one, both included: with begin -100 and end -400,
    // -250 and -400 are in range and -50 is not. If begin is below end, no position is in range.
    return mPressureRangeEnd <= steps && steps <= mPressureRangeBegin;
}

const char* CPresserFootPressure::getStateName() const
{
    const Chart& c = *mChart;
    for (const Chart::NamedLeaf* state : { static_cast<const Chart::NamedLeaf*>(&c.positionPresserFoot),
             static_cast<const Chart::NamedLeaf*>(&c.wait), static_cast<const Chart::NamedLeaf*>(&c.controlPressure) })
        if (state->isActive())
            return state->mName;
    // Reached when no leaf is active, as before the behaviour has started.
    return "";
}

bool CPresserFootPressure::canControl() const
{
    std::int32_t steps = 0;
    return mControlUnit != nullptr && mStepper->getPositionSteps(steps) && isInPressureRange(steps);
}

void CPresserFootPressure::take(OMEvent& ev)
{
    // The event is handled before the call returns. That is why callers can keep it on the stack
    // and rely on the new state afterwards.
    if (isBehaviorStarted())
        dispatchNow(ev);
}

void CPresserFootPressure::takeSample()
{
    double mm = 0.0;
    const bool standing = mStepper->getPositionMm(mm);
    // A stepper that gives no position counts as busy.
    mSampleBusy = !standing;
    mMeasure->sample(mSample, mm, mSampleBusy);
}

void CPresserFootPressure::controlStep()
{
    takeSample();
    const bool busy = mSampleBusy;
    float target = 0.0F;
    // The unit is asked even while the stepper is busy, so it sees each sample; only the move is
    // held back. A target equal to the present position needs no move, and one that is not finite
    // must not reach mmToSteps.
    if (mControlUnit == nullptr || !mControlUnit->calculate(mSample, target) || mSample.stepperPosition == target
        || !std::isfinite(target))
        return;
    const std::int32_t steps = mStepper->mmToSteps(target);
    // Control does not drive the foot out of the pressure range: a target beyond it is skipped and
    // the foot stays.
    if (isInPressureRange(steps) && !busy)
        mStepper->moveToMm(target);
}

void CPresserFootPressure::publishState(std::optional<std::int32_t> position, std::optional<std::int32_t> next)
{
    PFPI::CMsgPFPStepperStateChanged::Sender::send(
        position, next, mStepper->getDeviceUnitRangeMin(), mStepper->getDeviceUnitRangeMax());
}

void CPresserFootPressure::onStepperStateChanged(std::optional<std::int32_t> position, std::optional<std::int32_t> next)
{
    // A position without a next one means the foot has arrived. This enters control when the unit
    // was activated while the foot was still outside the range and canControl refused it. The
    // event goes first, so the state is already up to date when the report is sent.
    if (mChart->positionPresserFoot.isActive() && position && !next && PFPI::CMsgPFPControlUnit::getLastActive()
        && isInPressureRange(*position)) {
        evIn ev;
        take(ev);
    }
    publishState(position, next);
}

void CPresserFootPressure::moveRequest(std::int32_t target, std::optional<double> mm)
{
    if (mChart->controlPressure.isActive()) {
        if (PFPI::CMsgPFPControlUnit::getLastActive() && isInPressureRange(target)) {
            // Control holds the foot: the request is reported as reached.
            if (!mm) {
                evIn ev;
                take(ev);
            }
            publishState(target, std::nullopt);
            return;
        }
        // Control is left before the move; otherwise the next control step could pull the foot
        // back.
        evOff ev;
        take(ev);
    }
    // A request in mm is passed on in mm; its value in steps served just for the range check, so
    // no rounding gets into the move.
    if (mm)
        mStepper->moveToMm(*mm);
    else
        mStepper->moveToSteps(target);
}

void CPresserFootPressure::onMessage(const PFPI::CMsgPFPStepperMoveToPosition& message)
{
    moveRequest(message.mPositionSteps, std::nullopt);
}

void CPresserFootPressure::onMessage(const PFPI::CMsgPFPStepperMoveToPositionMm& message)
{
    // Checked before the conversion, since a value that is not finite has no equivalent in whole
    // steps.
    if (!std::isfinite(message.mPositionMm)) {
        trace(TCSI::eTraceError, "PositionMm is no number: no move");
        return;
    }
    moveRequest(mStepper->mmToSteps(message.mPositionMm), message.mPositionMm);
}

void CPresserFootPressure::onMessage(const PFPI::CMsgPFPStepperCalibrate& message)
{
    mStepper->calibrate(message.mImmediate);
}

void CPresserFootPressure::onMessage(const PFPI::CMsgPFPControlUnit& message)
{
    if (message.mActive) {
        evIn ev;
        take(ev);
    } else {
        // Has an effect only inside the control frame; while positioning, the event is not
        // consumed.
        evOff ev;
        take(ev);
    }
}

void CPresserFootPressure::onMessage(const MSGI::CMsgTimer&)
{
    // One tick does one thing, depending on the state: take a sample, end the wait or run a
    // control step.
    evTimer ev;
    take(ev);
}

} // namespace PFPNG1

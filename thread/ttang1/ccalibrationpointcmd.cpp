/*
 * Searches for the stepper position at which the measured thread tension meets a target, driven by
 * a state chart. start() leaves Idle and sends the stepper to its first position; stepper
 * messages, gauge readings and timer ticks then arrive through the onMessage overloads, which turn
 * them into chart events or a failure. A full ring of readings leads to doControlStep(), which
 * computes the next position, and the chart loops through move, record and control until the
 * result is stable. The states keep no data of their own but work on the command's members.
 * Success and failure both stop the timer and close the log before reporting.
 */
#include "thread/ttang1/ccalibrationpointcmd.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ttang1/cregulation.h"
#include "thread/ttang1/cregulationdatalogger.h"
#include "thread/ttang1/cregulationservices.h"
#include "thread/ttang1/ctensioncalibration.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/isercontext.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace TTANG1 {

namespace {

    // The handlers compare nothing but the id, so the ids 31000 to 31003 must stay distinct within
    // this chart.
    template <class Derived, OMEventId Id> using CEvent = MMU::CTypedEvent<Derived, Id, 0, CCalibrationPointCmd>;

    class toEnoughDataReceived_CCalibrationPointCmd_Event
        : public CEvent<toEnoughDataReceived_CCalibrationPointCmd_Event, 31000> {
    public:
        ZEL_EVENT(toEnoughDataReceived_CCalibrationPointCmd_Event)
    };
    class toRestart_CCalibrationPointCmd_Event : public CEvent<toRestart_CCalibrationPointCmd_Event, 31001> {
    public:
        ZEL_EVENT(toRestart_CCalibrationPointCmd_Event)
    };
    class toStartCalibration_CCalibrationPointCmd_Event
        : public CEvent<toStartCalibration_CCalibrationPointCmd_Event, 31002> {
    public:
        ZEL_EVENT(toStartCalibration_CCalibrationPointCmd_Event)
    };
    class toStepperMovementFinished_CCalibrationPointCmd_Event
        : public CEvent<toStepperMovementFinished_CCalibrationPointCmd_Event, 31003> {
    public:
        ZEL_EVENT(toStepperMovementFinished_CCalibrationPointCmd_Event)
    };

    using evEnoughData = toEnoughDataReceived_CCalibrationPointCmd_Event;
    using evRestart = toRestart_CCalibrationPointCmd_Event;
    using evStart = toStartCalibration_CCalibrationPointCmd_Event;
    using evMoved = toStepperMovementFinished_CCalibrationPointCmd_Event;

    // States that finish their work in entryAction have no outside event to wait for; the null
    // event after the entry moves them on.
    bool isCompletion(const OMEvent& ev) { return ev.getId() == OMNullEventId; }

    CRegulation* regulationOf(CConfiguration* configuration)
    {
        return configuration != nullptr ? configuration->getRegulation() : nullptr;
    }

    // The service screen's curves, shared by every calibration point.
    std::vector<double>& curve(std::size_t index)
    {
        static std::vector<double> curves[4];
        return curves[index];
    }

} // namespace

// running { Idle (initial), PrepareInitialData, MoveTTAStepper,
// RecordWeightData, Control, PrepareStepperData, Finished (10 ms) }
struct CCalibrationPointCmd::Chart : OMChart<CCalibrationPointCmd, Chart> {
    using OMChart::OMChart;

    class CCalibrationPointCmd_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCalibrationPointCmd_running : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled in the composite, so a restart works from whichever leaf is active: the leaf
            // declines the event, and re-entering running leads to its initial state, Idle.
            if (ev.getId() == evRestart::kId)
                return go(*this);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCalibrationPointCmd_Idle : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // No other state takes the start event, which is why start() first brings the chart
            // back to Idle.
            if (ev.getId() == evStart::kId)
                return go(chart().prepareInitialData);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCalibrationPointCmd_PrepareInitialData : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().onPrepareInitialData(); }
        // The log element is opened on the way out, before the first reading can be recorded;
        // closePoint() closes it on success and on failure.
        void exitAction() override
        {
            if (CRegulation* regulation = regulationOf(o().mConfiguration))
                regulation->getDataLogger().openElement("point", o().mParamSteps);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isCompletion(ev))
                return go(chart().moveTTAStepper);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCalibrationPointCmd_MoveTTAStepper : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A stepper message in another state is not consumed and has no effect.
            if (ev.getId() == evMoved::kId)
                return go(chart().recordWeightData);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCalibrationPointCmd_RecordWeightData : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // A point that failed while recording can leave a partly filled ring. Clearing it
            // before recording is switched on keeps old readings out of the new mean.
            o().mSamples.clear();
            o().mRecording = true;
            o().listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, true);
        }
        // Being the exit action, this also runs when a restart interrupts the recording, so
        // readings stop counting on that path too.
        void exitAction() override
        {
            o().mRecording = false;
            o().listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, false);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEnoughData::kId)
                return go(chart().control);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCalibrationPointCmd_Control : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().doControlStep(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!isCompletion(ev))
                return OMTakeResult::NotConsumed;
            // doControlStep() has already run as the entry action, so mStableReached is up to date
            // here. With mStableCounter 5 it stays 0, and the loop goes on, until five steps in a
            // row are good, when it becomes 5.
            if (o().mStableReached < o().mStableCounter)
                return go(chart().prepareStepperData);
            // Storing is the transition's action, so the result has been sent before the entry of
            // Finished reports success.
            return go(chart().finished, [this] { o().storeResult(); });
        }
    };

    class CCalibrationPointCmd_PrepareStepperData : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // Sends the position that doControlStep() has just computed; MoveTTAStepper then waits
            // for the stepper's answer.
            o().TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender::send(o().mCurrentSteps);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isCompletion(ev))
                return go(chart().moveTTAStepper);
            return OMTakeResult::NotConsumed;
        }
    };

    // Reports first: the regulation starts the next command before the
    // time-out is armed.
    class CCalibrationPointCmd_Finished : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().closePoint();
            o().stopTimer();
            o().finishSuccessful();
        }
        unsigned timeoutMs() const override { return 10; }
        OMTakeResult onTimeout() override { return go(chart().idle); }
    };

    // Members are built in the order of declaration and the states take their parent by reference,
    // so root must precede running, and running its leaves.
    CCalibrationPointCmd_ROOT root { *this };
    CCalibrationPointCmd_running running { *this, root, OMInitial };
    CCalibrationPointCmd_Idle idle { *this, running, "Idle", OMInitial };
    CCalibrationPointCmd_PrepareInitialData prepareInitialData { *this, running, "PrepareInitialData" };
    CCalibrationPointCmd_MoveTTAStepper moveTTAStepper { *this, running, "MoveTTAStepper" };
    CCalibrationPointCmd_RecordWeightData recordWeightData { *this, running, "RecordWeightData" };
    CCalibrationPointCmd_Control control { *this, running, "Control" };
    CCalibrationPointCmd_PrepareStepperData prepareStepperData { *this, running, "PrepareStepperData" };
    CCalibrationPointCmd_Finished finished { *this, running, "Finished" };
};

namespace {

    // Reads one configured number through a member pointer, or gives the fallback when there is no
    // configuration or no regulation.
    std::int32_t setting(CConfiguration* configuration, std::int32_t CRegulation::*field, std::int32_t fallback)
    {
        CRegulation* regulation = regulationOf(configuration);
        return regulation != nullptr ? regulation->*field : fallback;
    }

    // A negative setting becomes a ring of capacity 0; cast directly, -1 would ask for the largest
    // possible size.
    std::size_t capacityOf(std::int32_t value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

} // namespace

// The capacities are computed from members, not parameters, so mAverageFilterLength must be
// declared before mSamples and mStableCounter before mStable.
CCalibrationPointCmd::CCalibrationPointCmd(CConfiguration* configuration, OMThread* thread)
    : OMReactive(thread)
    , mConfiguration(configuration)
    , mAverageFilterLength(setting(configuration, &CRegulation::mAverageFilterLength, 20))
    , mSamples(capacityOf(mAverageFilterLength))
    , mStableTimeoutCounter(setting(configuration, &CRegulation::mStableTimeoutCounter, 0))
    , mStableCounter(setting(configuration, &CRegulation::mStableCounter, 5))
    , mStable(capacityOf(mStableCounter))
{
    mChart.make(*this);
    // Without a thread the chart is built but not started, so no leaf is active.
    if (thread != nullptr && !startBehavior())
        ZEL_ASSERT(false);
}

CCalibrationPointCmd::~CCalibrationPointCmd()
{
    stopTimer();
    const auto step = leaveQueue();
}

// The event lives on the stack, so it has to be handled before this returns. Code after a dispatch
// can therefore rely on the transition having been made.
template <class E> void CCalibrationPointCmd::dispatch()
{
    E ev;
    dispatchNow(ev);
}

// The names, spelling included, are the keys under which the values are read and written, so
// renaming one breaks existing configurations. As they are optional, a missing one leaves the
// member's default.
void CCalibrationPointCmd::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "PointWeight", &mPointWeight);
    addOptional(sink, "ParamSteps", &mParamSteps);
    addOptional(sink, "ParamGram", &mParamGram);
    addOptional(sink, "StepsAbsTollerance", &mStepsAbsTolerance);
}

void CCalibrationPointCmd::connect()
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::attachToChannel();
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::attachToChannel();
    TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver::attachToChannel();
}

// Must mirror connect(): a channel added there has to be detached here as well.
void CCalibrationPointCmd::disconnect()
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::detachFromChannel();
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::detachFromChannel();
    TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver::detachFromChannel();
}

void CCalibrationPointCmd::start()
{
    // A point left running by an earlier run starts over.
    stopTimer();
    // After a success the chart rests in Finished for 10 ms; a start within that time also passes
    // through this restart.
    if (!mChart->idle.isActive())
        dispatch<evRestart>();
    dispatch<evStart>();
    mReadingReceived = false;
    mSilentSeconds = 0;
    mRecordingSeconds = 0;
    // The ticks drive the two checks in the timer's onMessage, so the counters are reset before
    // the first one can come.
    startTimerCyclic(1000);
}

void CCalibrationPointCmd::onPrepareInitialData()
{
    CRegulation* regulation = regulationOf(mConfiguration);
    // The apparatus takes whole numbers, so a weight of 12.7 is set as 12, while the control error
    // is still computed from 12.7.
    if (regulation != nullptr && regulation->getApparatusSetpoint().isAvailable())
        regulation->getApparatusSetpoint().setSetpoint(static_cast<std::int32_t>(mPointWeight));
    mStable.clear();
    mStableReached = 0;
    const std::int32_t steps = getSteps();
    // The divisor has to match mOutputToSteps, which is 2: a start at 1000 steps gives an
    // accumulator of 500, and with no error the output leads back to 1000 steps.
    mAccumulator = steps / 2.0;
    mCurrentSteps = steps;
    TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender::send(mCurrentSteps);
}

// Chooses the gain by the size of the error alone, so tension that is too high and too low by the
// same amount get the same gain.
double CCalibrationPointCmd::getKp(double e)
{
    const double a = std::fabs(e);
    CRegulation* regulation = regulationOf(mConfiguration);
    const CKpLineCollection* lines = regulation != nullptr ? &regulation->getKpLines() : nullptr;
    if (lines == nullptr || lines->getCount() == 0) {
        // The lines come from the stored calibration: without one no step
        // corrects, and the point ends by its time-out.
        getTraceArea().traceText(TCSI::eTraceError, "CRegulation: no Kp line");
        return 0.0;
    }
    // The first line that covers the error wins, so the order of the collection decides where
    // lines overlap.
    const CKpLine* taken = nullptr;
    for (std::size_t i = 0; i < lines->getCount() && taken == nullptr; ++i)
        if (lines->getAt(i)->covers(a))
            taken = lines->getAt(i);
    const bool guessed = taken == nullptr;
    // An error that no line covers uses the last line of the collection. The count was checked
    // above, so there is at least one.
    if (guessed)
        taken = lines->getAt(lines->getCount() - 1);
    const double kp = taken->gain(a);
    if (guessed) {
        getTraceArea().traceText(TCSI::eTraceWarning,
            "CRegulation abs(aE): " + std::to_string(a) + " is not in range! Guessed Kp: " + std::to_string(kp));
    }
    return kp;
}

// Turns one batch of readings into the next target. With 1000 steps (accumulator 500), a target of
// 100, a mean of 90 and a Kp of 0.5, the error is 10, the output 0.5 * 10 + 500 = 505 and the new
// position 1010.
void CCalibrationPointCmd::doControlStep()
{
    double sum = 0.0;
    std::size_t count = 0;
    // Popping empties the ring while summing, so the next batch starts from zero.
    while (mSamples.size() > 0) {
        sum += mSamples.pop();
        ++count;
    }
    mMean = count > 0 ? sum / static_cast<double>(count) : 0.0;
    const double e = getPointWeight() - mMean;
    mKp = getKp(e);
    mOutput = mKp * e + mAccumulator;
    // Carrying the output over makes the control integrate: every later correction builds on this
    // position instead of starting again.
    mAccumulator = mOutput;
    std::int32_t steps = static_cast<std::int32_t>(mOutput * mOutputToSteps);
    bool ok = true;
    const std::int32_t maximum = getMaxSteps();
    const std::int32_t minimum = getMinSteps();
    if (steps > maximum) {
        steps = maximum;
        ok = false;
        // The accumulator is set back to the limit too. Otherwise it would keep growing beyond it,
        // and later corrections the other way would first have to undo the excess. A maximum of
        // 2000 steps gives 1000.
        mAccumulator = maximum / mOutputToSteps;
    } else if (steps < minimum) {
        steps = minimum;
        ok = false;
        mAccumulator = minimum / mOutputToSteps;
    }
    // From here on mPreviousSteps is the position at which the mean was measured, and
    // mCurrentSteps the one to move to next.
    mPreviousSteps = mCurrentSteps;
    mCurrentSteps = steps;

    char text[256];
    std::snprintf(text, sizeof text, "CRegulation myKp : %3.3f myOut: %3.3f myAverageValue: %3.3f e: %3.3f mySteps: %d",
        mKp, mOutput, mMean, e, mCurrentSteps);
    getTraceArea().traceText(TCSI::eTraceInfo, std::string(text).substr(0, 198));

    // Half the error is compared, so a tolerance of 2 accepts errors up to 4. A single step
    // outside it, or one cut to a limit, empties the ring, which makes the count one of steps in a
    // row.
    if (ok && getStepsTolerance() >= std::fabs(e / 2.0))
        mStable.push(mCurrentSteps);
    else
        mStable.clear();
    // The max() keeps a negative setting from turning into a huge unsigned number that could not
    // be reached; zero or less is met at the first step.
    if (mStable.size() >= static_cast<std::size_t>(std::max(mStableCounter, 0))) {
        std::string values;
        // clear() rewinds the ring to slot 0, so the first size() slots are the filled ones.
        for (std::size_t i = 0; i < mStable.size(); ++i)
            values += (i > 0 ? "," : "") + std::to_string(mStable.storage()[i]);
        getTraceArea().traceText(TCSI::eTraceInfo, "TTACalibration steps stable buffer values: " + values + " ");
        mStableReached = mStableCounter;
    }

    CRegulation* regulation = regulationOf(mConfiguration);
    if (regulation == nullptr)
        return;
    CRegulationUiHandler& ui = regulation->getUiHandler();
    // points[i] belongs to ids[i], so both lists must keep the same order. Whatever the ids are
    // called, they carry the error, the steps, the target and the mean.
    const double points[] = { e, static_cast<double>(mCurrentSteps), getPointWeight(), mMean };
    const std::int32_t ids[]
        = { PARI::TR_UTO_ERROR_MIN, PARI::TR_UTO_ERROR_MAX, PARI::TR_UTO_WARNING_MIN, PARI::TR_UTO_LAST_ERROR };
    for (std::size_t i = 0; i < 4; ++i) {
        // The whole curve is published again after each new value, not just the added point.
        curve(i).push_back(points[i]);
        ui.publishCurve(ids[i], curve(i));
    }
    ui.publishFloat(PARI::ZEL_THREAD_TENSION_AVERAGE_MEASURED, static_cast<float>(mMean));
}

std::int32_t CCalibrationPointCmd::getGramId()
{
    // Id 0 counts as not found and leaves mGramId as it was. It is -1 until a lookup succeeds, and
    // storeResult() then skips the tension.
    const std::int32_t id = PARI::getParameterId(mParamGram.c_str());
    if (id != 0)
        mGramId = id;
    if (mGramId == -1)
        getTraceArea().traceText(TCSI::eTraceError, "ParamGram \"" + mParamGram + "\" is no parameter");
    return mGramId;
}

void CCalibrationPointCmd::storeResult()
{
    // A negative id means there is no parameter to store the steps in; the tension below is still
    // stored if its own id is valid.
    const std::int32_t id = getParamId();
    if (id >= 0) {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(id, mPreviousSteps);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
            PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(mCurrentSteps),
                new PARI::CVariant(getMinSteps()), new PARI::CVariant(getMaxSteps()))));
    }
    getTraceArea().traceText(TCSI::eTraceInfo,
        "CRegulation set paramid(" + std::to_string(id) + ") to steps: " + std::to_string(mPreviousSteps));
    const std::int32_t gram = getGramId();
    if (gram < 0)
        return;
    const auto mean = static_cast<float>(mMean);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendFloat(gram, mean);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(gram), new PARI::CVariant(mean),
            new PARI::CVariant(0.0F), new PARI::CVariant(1000.0F))));
}

// Shared by success and failure, so the log is written to file at the end of a point whichever way
// it ends.
void CCalibrationPointCmd::closePoint()
{
    if (CRegulation* regulation = regulationOf(mConfiguration)) {
        regulation->getDataLogger().closeElement("point");
        regulation->getDataLogger().writeFile();
    }
}

void CCalibrationPointCmd::fail(std::int32_t code)
{
    stopTimer();
    // Back to Idle before the report, because reporting lets the regulation go on to its next
    // command.
    dispatch<evRestart>();
    mRecording = false;
    listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, false);
    closePoint();
    finishFailed(code);
}

void CCalibrationPointCmd::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    // Readings that arrive while the stepper moves or the control step runs are dropped, since
    // they do not belong to a settled position.
    if (!mRecording)
        return;
    mReadingReceived = true;
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::ZEL_THREAD_TENSION_MEASURED || !parameter.hasValue())
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || !value->isNumeric())
        return;
    const double reading = value->getDouble();
    mSamples.push(reading);
    if (CRegulation* regulation = regulationOf(mConfiguration))
        regulation->getDataLogger().addRecord(reading, mCurrentSteps);
    // The ring is full after mAverageFilterLength readings, and the event leaves the recording
    // state, so no further reading joins the batch. The second condition keeps a length of 0 from
    // reporting data that does not exist.
    if (mSamples.size() == capacityOf(mAverageFilterLength) && mSamples.size() > 0)
        dispatch<evEnoughData>();
}

// The message's content is not looked at: while the chart waits in MoveTTAStepper, any state
// change of the stepper counts as the end of the move.
void CCalibrationPointCmd::onMessage(const TTAI::CMsgTTAStepperStateChanged&) { dispatch<evMoved>(); }

void CCalibrationPointCmd::onMessage(const TTAI::CMsgTTAScriptStateChanged& message)
{
    // Ends the point in whatever state the chart is, unlike the timer checks, which apply only
    // while recording.
    if (message.mState == 100)
        fail(kUserInterrupt);
}

void CCalibrationPointCmd::onMessage(const MSGI::CMsgTimer&)
{
    // Ticks during a move count neither as silence nor as recording time.
    if (!mRecording)
        return;
    if (!mReadingReceived) {
        fail(kNoGaugeValues);
        return;
    }
    mReadingReceived = false;
    mSilentSeconds = 0;
    ++mRecordingSeconds;
    // With a limit of 30, the thirtieth tick that falls into a recording phase ends the point. The
    // count runs on across the loops of one run, and moves are left out, so the real time can be
    // longer.
    if (mRecordingSeconds >= mStableTimeoutCounter)
        fail(kControlTimeout);
}

const char* CCalibrationPointCmd::getStateName() const
{
    const Chart& c = *mChart;
    // The casts give the list one common element type, which the loop needs. A new leaf must be
    // added here, or its name would not be found.
    for (const Chart::NamedLeaf* state :
        { static_cast<const Chart::NamedLeaf*>(&c.idle), static_cast<const Chart::NamedLeaf*>(&c.prepareInitialData),
            static_cast<const Chart::NamedLeaf*>(&c.moveTTAStepper),
            static_cast<const Chart::NamedLeaf*>(&c.recordWeightData), static_cast<const Chart::NamedLeaf*>(&c.control),
            static_cast<const Chart::NamedLeaf*>(&c.prepareStepperData),
            static_cast<const Chart::NamedLeaf*>(&c.finished) })
        if (state->isActive())
            return state->mName;
    return "";
}

} // namespace TTANG1

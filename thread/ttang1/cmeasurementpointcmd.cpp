/*
 * Moves the tension stepper to a position and records gauge readings there for a set number of
 * seconds. start raises StartRecording, the chart calls moveStepper and waits for the stepper's
 * message, and RecordData then opens a log element and starts a one-second timer. Messages and
 * timer ticks come in through the onMessage overloads, which raise chart events and report the
 * outcome with finishSuccessful or finishFailed. The two commands share the chart and differ in
 * where the position comes from, the name of the logged point and their event classes.
 */
#include "thread/ttang1/cmeasurementpointcmd.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ttang1/cregulation.h"
#include "thread/ttang1/cregulationdatalogger.h"
#include "thread/ttang1/cregulationservices.h"
#include "thread/ttang1/ctensioncalibration.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/isercontext.h"

#include <cstdio>

namespace TTANG1 {

namespace {

    template <class Derived, OMEventId Id, class Owner> using CEvent = MMU::CTypedEvent<Derived, Id, 0, Owner>;

    class toRecordingFinished_CMeasurementPointCmd_Event
        : public CEvent<toRecordingFinished_CMeasurementPointCmd_Event, 31000, CMeasurementPointCmd> {
    public:
        ZEL_EVENT(toRecordingFinished_CMeasurementPointCmd_Event)
    };
    class toRestart_CMeasurementPointCmd_Event
        : public CEvent<toRestart_CMeasurementPointCmd_Event, 31001, CMeasurementPointCmd> {
    public:
        ZEL_EVENT(toRestart_CMeasurementPointCmd_Event)
    };
    class toStartRecording_CMeasurementPointCmd_Event
        : public CEvent<toStartRecording_CMeasurementPointCmd_Event, 31002, CMeasurementPointCmd> {
    public:
        ZEL_EVENT(toStartRecording_CMeasurementPointCmd_Event)
    };
    class toStepperMovementFinished_CMeasurementPointCmd_Event
        : public CEvent<toStepperMovementFinished_CMeasurementPointCmd_Event, 31003, CMeasurementPointCmd> {
    public:
        ZEL_EVENT(toStepperMovementFinished_CMeasurementPointCmd_Event)
    };

    class toRecordingFinished_CMeasurementPointCmd_GENERIC_Event
        : public CEvent<toRecordingFinished_CMeasurementPointCmd_GENERIC_Event, 31000, CMeasurementPointCmd_GENERIC> {
    public:
        ZEL_EVENT(toRecordingFinished_CMeasurementPointCmd_GENERIC_Event)
    };
    class toRestart_CMeasurementPointCmd_GENERIC_Event
        : public CEvent<toRestart_CMeasurementPointCmd_GENERIC_Event, 31001, CMeasurementPointCmd_GENERIC> {
    public:
        ZEL_EVENT(toRestart_CMeasurementPointCmd_GENERIC_Event)
    };
    class toStartRecording_CMeasurementPointCmd_GENERIC_Event
        : public CEvent<toStartRecording_CMeasurementPointCmd_GENERIC_Event, 31002, CMeasurementPointCmd_GENERIC> {
    public:
        ZEL_EVENT(toStartRecording_CMeasurementPointCmd_GENERIC_Event)
    };
    class toStepperMovementHasFinished_CMeasurementPointCmd_GENERIC_Event
        : public CEvent<toStepperMovementHasFinished_CMeasurementPointCmd_GENERIC_Event, 31003,
              CMeasurementPointCmd_GENERIC> {
    public:
        ZEL_EVENT(toStepperMovementHasFinished_CMeasurementPointCmd_GENERIC_Event)
    };

    struct CCmdEvents {
        using RecordingFinished = toRecordingFinished_CMeasurementPointCmd_Event;
        using Restart = toRestart_CMeasurementPointCmd_Event;
        using StartRecording = toStartRecording_CMeasurementPointCmd_Event;
        using Moved = toStepperMovementFinished_CMeasurementPointCmd_Event;
    };
    struct CGenericEvents {
        using RecordingFinished = toRecordingFinished_CMeasurementPointCmd_GENERIC_Event;
        using Restart = toRestart_CMeasurementPointCmd_GENERIC_Event;
        using StartRecording = toStartRecording_CMeasurementPointCmd_GENERIC_Event;
        using Moved = toStepperMovementHasFinished_CMeasurementPointCmd_GENERIC_Event;
    };

    // The chart tells the events by id, the same in both commands.
    using evRecordingFinished = CCmdEvents::RecordingFinished;
    using evRestart = CCmdEvents::Restart;
    using evStartRecording = CCmdEvents::StartRecording;
    using evMoved = CCmdEvents::Moved;
    // The chart compares with the ids of CCmdEvents alone. If an id of the other family differed,
    // CMeasurementPointCmd_GENERIC would raise an event that no state takes, and its chart would
    // stand still.
    static_assert(CGenericEvents::RecordingFinished::kId == evRecordingFinished::kId
        && CGenericEvents::Restart::kId == evRestart::kId && CGenericEvents::StartRecording::kId == evStartRecording::kId
        && CGenericEvents::Moved::kId == evMoved::kId);

    // The null event follows the entry into a state and lets the chart move on without an outside
    // trigger.
    bool isCompletion(const OMEvent& ev) { return ev.getId() == OMNullEventId; }

} // namespace

struct CMeasurementPointBase::Chart : OMChart<CMeasurementPointBase, Chart> {
    using OMChart::OMChart;

    class CMeasurementPointCmd_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CMeasurementPointCmd_running : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Restart holds for all substates: re-entering running leaves the active leaf, with
            // its exit action, and ends in Idle, the initial one.
            if (ev.getId() == evRestart::kId)
                return go(*this);
            return OMTakeResult::NotConsumed;
        }
    };

    class CMeasurementPointCmd_Idle : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Idle alone takes StartRecording, which is why start first restarts a chart that is
        // elsewhere.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStartRecording::kId)
                return go(chart().prepareStepperData);
            return OMTakeResult::NotConsumed;
        }
    };

    // Without a position to move to it stays here.
    class CMeasurementPointCmd_PrepareStepperData : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // The outcome is kept in mMoved for the completion event that follows the entry, as that
        // event carries no data.
        void entryAction() override { mMoved = o().moveStepper(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isCompletion(ev) && mMoved)
                return go(chart().moveTTAStepper);
            return OMTakeResult::NotConsumed;
        }

    private:
        bool mMoved = false;
    };

    class CMeasurementPointCmd_MoveTTAStepper : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evMoved::kId)
                return go(chart().recordData);
            return OMTakeResult::NotConsumed;
        }
    };

    class CMeasurementPointCmd_RecordData : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // The element is opened before mRecording is set, so the readings logged from then on
            // fall inside it.
            if (CRegulation* regulation = o().regulation())
                regulation->getDataLogger().openElement("point", o().describePoint());
            o().mRecording = true;
            o().listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, true);
            o().mSeconds = 0;
            o().mReadingReceived = false;
            o().startTimerCyclic(1000);
        }
        // Runs on each way out of the state, so the point is closed and written after a failure or
        // a restart as well.
        void exitAction() override
        {
            o().mRecording = false;
            if (CRegulation* regulation = o().regulation()) {
                regulation->getDataLogger().closeElement("point");
                regulation->getDataLogger().writeFile();
            }
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evRecordingFinished::kId)
                return go(chart().finish);
            return OMTakeResult::NotConsumed;
        }
    };

    class CMeasurementPointCmd_Finish : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // A start within these 10 ms does not find Idle active and takes the restart path in
        // start.
        unsigned timeoutMs() const override { return 10; }
        OMTakeResult onTimeout() override { return go(chart().idle); }
    };

    CMeasurementPointCmd_ROOT root { *this };
    CMeasurementPointCmd_running running { *this, root, OMInitial };
    CMeasurementPointCmd_Idle idle { *this, running, "Idle", OMInitial };
    CMeasurementPointCmd_PrepareStepperData prepareStepperData { *this, running, "PrepareStepperData" };
    CMeasurementPointCmd_MoveTTAStepper moveTTAStepper { *this, running, "MoveTTAStepper" };
    CMeasurementPointCmd_RecordData recordData { *this, running, "RecordData" };
    CMeasurementPointCmd_Finish finish { *this, running, "Finish" };
};

CMeasurementPointBase::CMeasurementPointBase(CConfiguration* configuration, OMThread* thread)
    : OMReactive(thread)
    , mConfiguration(configuration)
{
    mChart.make(*this);
    // Without a thread the chart is made but not started, which is enough for an object that only
    // carries settings.
    if (thread != nullptr && !startBehavior())
        ZEL_ASSERT(false);
}

// The chart is a member and outlives this body, so the timer and the queue are left while it still
// exists.
CMeasurementPointBase::~CMeasurementPointBase()
{
    stopTimer();
    const auto step = leaveQueue();
}

CRegulation* CMeasurementPointBase::regulation() const
{
    return mConfiguration != nullptr ? mConfiguration->getRegulation() : nullptr;
}

// The event lives on the stack and is handled before the call returns. Callers count on this: the
// transition has been taken when their next line runs.
template <class E> void CMeasurementPointBase::dispatch()
{
    E ev;
    dispatchNow(ev);
}

template <class Events> void CMeasurementPointBase::raiseAs(EEvent event)
{
    switch (event) {
    case EEvent::eRecordingFinished:
        dispatch<typename Events::RecordingFinished>();
        break;
    case EEvent::eRestart:
        dispatch<typename Events::Restart>();
        break;
    case EEvent::eStartRecording:
        dispatch<typename Events::StartRecording>();
        break;
    case EEvent::eMoved:
        dispatch<typename Events::Moved>();
        break;
    }
}

void CMeasurementPointBase::connect()
{
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::attachToChannel();
    TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver::attachToChannel();
}

void CMeasurementPointBase::disconnect()
{
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::detachFromChannel();
    TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver::detachFromChannel();
    // Subscribed on entry to RecordData, not in connect, and dropped here in case the command is
    // disconnected while recording.
    listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, false);
}

void CMeasurementPointBase::start()
{
    // A measurement left running by an earlier run starts over.
    if (!mChart->idle.isActive()) {
        stopTimer();
        // Brings the chart to Idle, without which the StartRecording below would not be taken.
        // From RecordData it also closes and writes the unfinished point.
        raise(EEvent::eRestart);
    }
    raise(EEvent::eStartRecording);
}

void CMeasurementPointBase::stopListening() { listenToParameter(PARI::ZEL_THREAD_TENSION_MEASURED, false); }

// Logs a gauge value together with the position last sent to the stepper. Other parameters,
// missing or non-numeric values and messages outside RecordData are not logged.
void CMeasurementPointBase::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    mReadingReceived = true;
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!mRecording || parameter.isNull() || parameter->getId() != PARI::ZEL_THREAD_TENSION_MEASURED
        || !parameter.hasValue())
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || !value->isNumeric())
        return;
    const double reading = value->getDouble();
    CRegulation* owner = regulation();
    if (owner == nullptr)
        return;
    owner->getUiHandler().publishFloat(PARI::ZEL_THREAD_TENSION_AVERAGE_MEASURED, static_cast<float>(reading));
    owner->getDataLogger().addRecord(reading, mSteps);
}

// Only MoveTTAStepper has a transition for this event, so a stepper message in another state
// changes nothing.
void CMeasurementPointBase::onMessage(const TTAI::CMsgTTAStepperStateChanged&) { raise(EEvent::eMoved); }

// Script state 100 ends the command as a user interrupt; other states are ignored.
void CMeasurementPointBase::onMessage(const TTAI::CMsgTTAScriptStateChanged& message)
{
    if (message.mState != 100)
        return;
    // Raised before the failure is reported, so the point is already closed in the log when the
    // regulation reacts.
    raise(EEvent::eRestart);
    stopTimer();
    finishFailed(kUserInterrupt);
}

// Counts the seconds of a recording. With a measurement time of 3, ticks 1 and 2 each need
// mReadingReceived set and clear it again, and tick 3 ends the recording as a success without
// looking at the flag. A time of 0 ends at the first tick, as 1 >= 0.
void CMeasurementPointBase::onMessage(const MSGI::CMsgTimer&)
{
    if (!mRecording)
        return;
    ++mSeconds;
    if (mSeconds >= mMeasurementTimeInSeconds) {
        stopListening();
        stopTimer();
        // Leaves RecordData, and so writes the point, before success is reported, because the
        // regulation may start its next command inside that report.
        raise(EEvent::eRecordingFinished);
        finishSuccessful();
    } else if (mReadingReceived) {
        mReadingReceived = false;
    } else {
        stopListening();
        stopTimer();
        // A failed recording goes straight back to Idle, without passing through Finish.
        raise(EEvent::eRestart);
        finishFailed(kNoGaugeValues);
    }
}

// The casts give the list one element type, since the leaves are of different classes. A chart
// that was not started has no active leaf and gives an empty name.
const char* CMeasurementPointBase::getStateName() const
{
    const Chart& c = *mChart;
    for (const Chart::NamedLeaf* state :
        { static_cast<const Chart::NamedLeaf*>(&c.idle), static_cast<const Chart::NamedLeaf*>(&c.prepareStepperData),
            static_cast<const Chart::NamedLeaf*>(&c.moveTTAStepper),
            static_cast<const Chart::NamedLeaf*>(&c.recordData), static_cast<const Chart::NamedLeaf*>(&c.finish) })
        if (state->isActive())
            return state->mName;
    return "";
}

CMeasurementPointCmd::CMeasurementPointCmd(CConfiguration* configuration, OMThread* thread)
    : CMeasurementPointBase(configuration, thread)
{
}

// ParamSteps is also the text that describePoint hands to the log for the point.
void CMeasurementPointCmd::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "PointWeight", &mPointWeight);
    addOptional(sink, "ParamSteps", &mParamSteps);
    addOptional(sink, "ParamGram", &mParamGram);
    addOptional(sink, "MeasurementTimeInSeconds", &mMeasurementTimeInSeconds);
}

void CMeasurementPointCmd::raise(EEvent event) { raiseAs<CCmdEvents>(event); }

// Reads the parameter anew at each run, so a value written by an earlier command, such as
// CInterpolationPointCmd, is the one used. Without a numeric value nothing is sent and mSteps
// stays as it was.
bool CMeasurementPointCmd::moveStepper()
{
    const PARI::CParameterPtr highest = PARI::getParameter(PARI::SRC_TTA_HIGHEST_TENSION_STEPS);
    const PARI::CVariant* value = highest.hasValue() ? highest->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value == nullptr || !value->isNumeric()) {
        // A script that measures before the point was calibrated: an
        // Error line, not a program fault.
        getTraceArea().traceText(TCSI::eTraceError, "CMeasurementPointCmd: SRC_TTA_HIGHEST_TENSION_STEPS has no value");
        return false;
    }
    mSteps = value->getInt();
    TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender::send(mSteps);
    return true;
}

CMeasurementPointCmd_GENERIC::CMeasurementPointCmd_GENERIC(CConfiguration* configuration, OMThread* thread)
    : CMeasurementPointBase(configuration, thread)
{
}

void CMeasurementPointCmd_GENERIC::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "Steps", &mPositionSteps);
    addOptional(sink, "MeasurementTimeInSeconds", &mMeasurementTimeInSeconds);
}

void CMeasurementPointCmd_GENERIC::raise(EEvent event) { raiseAs<CGenericEvents>(event); }

// The position is a setting, so there is one to move to in each run and the chart goes on to
// MoveTTAStepper.
bool CMeasurementPointCmd_GENERIC::moveStepper()
{
    mSteps = mPositionSteps;
    TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender::send(mSteps);
    return true;
}

std::string CMeasurementPointCmd_GENERIC::describePoint() const
{
    // Room for any 32-bit value: Steps_ takes 6 characters, -2147483648 takes 11 and the
    // terminator 1, which makes 18. A position of 1200 gives Steps_1200.
    char text[32];
    std::snprintf(text, sizeof text, "Steps_%d", mPositionSteps);
    return text;
}

} // namespace TTANG1

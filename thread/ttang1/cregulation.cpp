/*
 * Runs a list of calibration commands alongside a script and reports the result.
 * enterCalibrationSubMode starts the script, whose state message 0 starts the commands. Each
 * command answers through onCmdFinished or onCmdFailed, which become chart events that run the
 * next command or end the run. endExecution stores the result in mResult, and reportEnd publishes
 * and logs it once the wait for the script is over. setCalibrationActive has to be called and the
 * command list set before the script reports its start.
 */
#include "thread/ttang1/cregulation.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ttang1/cregulationcmdcollection.h"
#include "thread/ttang1/cregulationdatalogger.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

namespace TTANG1 {

namespace {

    template <class Derived, OMEventId Id> using CEvent = MMU::CTypedEvent<Derived, Id, 0, CRegulation>;

#define ZEL_REGULATION_EVENT(Name, Id)                                                                                 \
    class Name##_CRegulation_Event : public CEvent<Name##_CRegulation_Event, Id> {                                     \
    public:                                                                                                            \
        ZEL_EVENT(Name##_CRegulation_Event)                                                                            \
    };

    // The ids have to differ from one another, as the chart tells its events by id alone. The
    // measurement commands use 31000 to 31003 again, but for charts of their own.
    ZEL_REGULATION_EVENT(toCommunicationTimeout, 31000)
    ZEL_REGULATION_EVENT(toControlTimeout, 31001)
    ZEL_REGULATION_EVENT(toInternalError, 31002)
    ZEL_REGULATION_EVENT(toNextCmd, 31003)
    ZEL_REGULATION_EVENT(toScriptAborted, 31004)
    ZEL_REGULATION_EVENT(toScriptTerminated, 31005)
    ZEL_REGULATION_EVENT(toSrcThreadTensionSubmodeEnter, 31006)
    ZEL_REGULATION_EVENT(toSrcThreadTensionSubmodeLeave, 31007)
    ZEL_REGULATION_EVENT(toStart, 31008)
    ZEL_REGULATION_EVENT(toTerminate, 31009)
    ZEL_REGULATION_EVENT(toUserInterrupted, 31010)
#undef ZEL_REGULATION_EVENT

    using evCommunicationTimeout = toCommunicationTimeout_CRegulation_Event;
    using evControlTimeout = toControlTimeout_CRegulation_Event;
    using evInternalError = toInternalError_CRegulation_Event;
    using evNextCmd = toNextCmd_CRegulation_Event;
    using evScriptAborted = toScriptAborted_CRegulation_Event;
    using evScriptTerminated = toScriptTerminated_CRegulation_Event;
    using evEnter = toSrcThreadTensionSubmodeEnter_CRegulation_Event;
    using evLeave = toSrcThreadTensionSubmodeLeave_CRegulation_Event;
    using evStart = toStart_CRegulation_Event;
    using evTerminate = toTerminate_CRegulation_Event;
    using evUserInterrupted = toUserInterrupted_CRegulation_Event;

    // The effective latest value of a steps parameter, -1 without one.
    std::int32_t latestSteps(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        if (!parameter.hasValue())
            return -1;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && value->isNumeric() ? value->getInt() : -1;
    }

    bool isCompletion(const OMEvent& ev) { return ev.getId() == OMNullEventId; }

} // namespace

struct CRegulation::Chart : OMChart<CRegulation, Chart> {
    using OMChart::OMChart;

    class CRegulation_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CRegulation_NotCalibrationMode : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEnter::kId)
                return go(chart().calibrationMode);
            if (ev.getId() == evTerminate::kId)
                return go(chart().finalState);
            return OMTakeResult::NotConsumed;
        }
    };

    class CRegulation_CalibrationMode : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLeave::kId) {
                // A running script is aborted and its end awaited outside CalibrationMode. With
                // none running there is no abort to wait for, so the chart goes back at once.
                if (o().mScriptHandler->isRunning())
                    return go(chart().rootWaitScriptTermination, [this] { o().mScriptHandler->abortScript(&o()); });
                return go(chart().notCalibrationMode);
            }
            if (ev.getId() == evTerminate::kId)
                return go(chart().finalState);
            // Script reports that the active substate does not take end here.
            // WaitScriptTermination sees its own first, as a substate comes before its parent.
            if (ev.getId() == evScriptTerminated::kId || ev.getId() == evScriptAborted::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CRegulation_StartScript : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().mUiHandler->publishRegulationState(0);
            o().mUiHandler->publishFloat(PARI::SRC_VALUE, 0.0F);
            o().mScriptHandler->startScript();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStart::kId)
                return go(chart().cmdExecution, [this] { o().startExecution(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CRegulation_CmdExecution : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            const auto end = [this](std::int32_t result) {
                return go(chart().waitScriptTermination, [this, result] { o().endExecution(result); });
            };
            switch (ev.getId()) {
            case evUserInterrupted::kId:
                return end(kUserInterrupt);
            case evControlTimeout::kId:
                return end(kControlTimeout);
            case evCommunicationTimeout::kId:
                return end(kNoGaugeValues);
            case evInternalError::kId:
                return end(kInternalError);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // A cursor without a command ends the run as an internal error.
    class CRegulation_ExecuteCmd : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // A false mNoCommand says only that a command was started; its outcome comes later as an
        // event.
        void entryAction() override { mNoCommand = !o().executeCurrent(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isCompletion(ev) && mNoCommand) {
                return go(chart().waitScriptTermination, [this] {
                    getTraceArea().traceText(TCSI::eTraceError,
                        "CRegulation: the command list has no command to execute (empty or at its end)");
                    o().endExecution(kInternalError);
                });
            }
            if (ev.getId() == evNextCmd::kId) {
                // executeCurrent has already moved the cursor on, so an end here means that the
                // command that just reported was the last. With two commands, the first report
                // finds the cursor on the second command and re-enters this state to run it; the
                // second report finds the end and the run succeeds.
                if (o().mCommands == nullptr || o().mCommands->isAtEnd()) {
                    return go(chart().waitScriptTermination, [this] {
                        o().mResult = 1;
                        // Sent on this path only, so a run that fails or is interrupted asks for
                        // no save.
                        o().PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
                        o().endExecution(1);
                    });
                }
                return go(*this);
            }
            return OMTakeResult::NotConsumed;
        }

    private:
        bool mNoCommand = false;
    };

    class CRegulation_WaitScriptTermination : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Runs on each way out, also when Leave or Terminate cuts the wait short, so the run is
        // reported even if the script has not ended.
        void exitAction() override { o().reportEnd(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The report of a script that ended during the commands was already consumed by
            // CalibrationMode, so waiting for it here would not end.
            if (isCompletion(ev) && !o().mScriptHandler->isRunning())
                return go(chart().finish);
            if (ev.getId() == evScriptTerminated::kId)
                return go(chart().finish);
            return OMTakeResult::NotConsumed;
        }
    };

    class CRegulation_ROOT_WaitScriptTermination : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Enter is not taken here, so a new calibration can begin only after the abort has
            // been reported.
            if (ev.getId() == evScriptAborted::kId)
                return go(chart().notCalibrationMode);
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are built in the order of declaration, so each parent has to stand before its
    // substates.
    CRegulation_ROOT root { *this };
    CRegulation_NotCalibrationMode notCalibrationMode { *this, root, "NotCalibrationMode", OMInitial };
    CRegulation_CalibrationMode calibrationMode { *this, root, "CalibrationMode" };
    CRegulation_StartScript startScript { *this, calibrationMode, "StartScript", OMInitial };
    CRegulation_CmdExecution cmdExecution { *this, calibrationMode, "CmdExecution" };
    CRegulation_ExecuteCmd executeCmd { *this, cmdExecution, "ExecuteCmd", OMInitial };
    CRegulation_WaitScriptTermination waitScriptTermination { *this, calibrationMode, "WaitScriptTermination" };
    // Has no transitions of its own: the chart stays here until Leave or Terminate, which
    // CalibrationMode handles. A new run therefore needs Leave and then Enter.
    NamedLeaf finish { *this, calibrationMode, "Finish" };
    CRegulation_ROOT_WaitScriptTermination rootWaitScriptTermination { *this, root, "ROOT_WaitScriptTermination" };
    NamedLeaf finalState { *this, root, "final" };
};

CRegulation::CRegulation(OMThread* thread)
    : OMReactive(thread)
    , mDataLogger(std::make_unique<CRegulationDataLogger>(thread))
    , mScriptHandler(std::make_unique<CRegulationScriptHandler>(*this))
    , mServiceHandler(std::make_unique<CRegulationServiceHandler>())
    , mSetpoint(std::make_unique<CApparatusSetpoint>())
    , mUiHandler(std::make_unique<CRegulationUiHandler>())
{
    mChart.make(*this);
    // One made without a thread (by class name) only carries its settings.
    if (thread != nullptr && !startBehavior())
        ZEL_ASSERT(false);
}

CRegulation::~CRegulation()
{
    // Sent while all members still exist, because leaving WaitScriptTermination runs reportEnd,
    // which needs the display, service and log handlers.
    dispatch<evTerminate>();
    const auto step = leaveQueue();
    // It was made with a reference to this object, so it goes while the rest of the object is
    // still whole.
    mScriptHandler.reset();
}

template <class E> void CRegulation::dispatch()
{
    E ev;
    dispatchNow(ev);
}

void CRegulation::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute lines("KpLines", &mKpLines);
    sink.addComplexAttribute(lines);
    addOptional(sink, "StableCounter", &mStableCounter);
    addOptional(sink, "StableTimeoutCounter", &mStableTimeoutCounter);
    addOptional(sink, "AverageFilterLength", &mAverageFilterLength);
}

// Checks two of the counts after the whole object has been read. A value equal to kMostReadings
// passes; a larger one marks the stream as badly formatted.
void CRegulation::readFrom(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::readFrom(streamer);
    for (const auto& [name, value] :
        { std::pair { "AverageFilterLength", mAverageFilterLength }, std::pair { "StableCounter", mStableCounter } }) {
        // The state set for the first bad value stops the second check, so at most one error line
        // is written, and none for a stream that had already failed.
        if (streamer.isGood() && value > kMostReadings) {
            getTraceArea().traceText(TCSI::eTraceError,
                std::string(kClassName) + ": " + name + " " + std::to_string(value) + " is more than "
                    + std::to_string(kMostReadings));
            streamer.setState(SERI::IStreamer::eBadFormat);
        }
    }
}

// Has to come before the script reports its start, as startExecution prepares nothing without it.
// The average of -1 stands until a measurement publishes a reading.
void CRegulation::setCalibrationActive()
{
    mCalibrationActive = true;
    mUiHandler->publishRegulationState(0);
    mUiHandler->publishFloat(PARI::ZEL_THREAD_TENSION_AVERAGE_MEASURED, -1.0F);
}

// Taken only in NotCalibrationMode; in other states the event has no effect.
void CRegulation::enterCalibrationSubMode() { dispatch<evEnter>(); }

void CRegulation::leaveCalibrationSubMode() { dispatch<evLeave>(); }

// State 0 counts only in StartScript and 999 only while commands run; other values raise nothing.
void CRegulation::onMessage(const TTAI::CMsgTTAScriptStateChanged& message)
{
    if (message.mState == 0)
        dispatch<evStart>();
    else if (message.mState == 999)
        dispatch<evInternalError>();
}

// The code comes back as the result: the event's transition in CmdExecution calls endExecution
// with the same code. A new failure code needs a case here and a transition there.
void CRegulation::onCmdFailed(std::int32_t code)
{
    switch (code) {
    case kUserInterrupt:
        dispatch<evUserInterrupted>();
        break;
    case kControlTimeout:
        dispatch<evControlTimeout>();
        break;
    case kNoGaugeValues:
        dispatch<evCommunicationTimeout>();
        break;
    case kInternalError:
        dispatch<evInternalError>();
        break;
    default:
        ZEL_ASSERT(false);
        break;
    }
}

void CRegulation::onCmdFinished() { dispatch<evNextCmd>(); }

void CRegulation::onScriptTerminated()
{
    // Queued rather than dispatched, so a report made from inside a call to the script handler is
    // handled after the current transition is complete.
    if (!gen(new evScriptTerminated))
        ZEL_ASSERT(false);
}

void CRegulation::onScriptAborted()
{
    if (!gen(new evScriptAborted))
        ZEL_ASSERT(false);
}

// Only 1 is a success, as in reportEnd. An unknown result keeps its number in the text, so 7 ends
// in "RegulationResult: 7".
std::string CRegulation::resultText(std::int32_t result)
{
    switch (result) {
    case -1:
        return "RegulationResultUndefined";
    case 1:
        return "Regulation Successful!";
    case 2:
        return "FAILED! User Interrupt!";
    case 3:
        return "FAILED! Control Timeout!";
    case 4:
        return "FAILED! Communication timeout to sensor!";
    case 5:
        return "FAILED! Internal Error!";
    default:
        return "FAILED! Unknown RegulationResult: " + std::to_string(result);
    }
}

// Runs as the transition's action, before ExecuteCmd is entered, so the cursor is back on the
// first command when executeCurrent reads it. The measurement element opened here is closed in
// writeResult.
void CRegulation::startExecution()
{
    if (!mCalibrationActive)
        return;
    OSSI::getTimeSinceStart(mStart);
    mElapsedMs = -1;
    mDataLogger->openElement("measurement", "");
    ZEL_ASSERT(mCommands != nullptr);
    if (mCommands != nullptr)
        mCommands->rewind();
    TTAI::CMsgTTARegulationStateChanged::CMsgTTARegulationStateChangedSender::send(0);
    mServiceHandler->reportRunning();
}

// Gives false for a missing list or when the cursor has no command; nothing is started or advanced
// then.
bool CRegulation::executeCurrent()
{
    mCurrent = mCommands != nullptr ? mCommands->getCurrent() : nullptr;
    if (mCurrent == nullptr)
        return false;
    IRegulationCmd* current = mCurrent;
    // Advanced first: a command that reports at once runs the next step
    // inside execute, which must find the next command, not this one.
    mCommands->advance();
    current->execute(this);
    return true;
}

// Ends the commands but not yet the report: the display gets state 6 here, and mResult has to last
// until reportEnd publishes it after the wait for the script.
void CRegulation::endExecution(std::int32_t result)
{
    mResult = result;
    mUiHandler->publishRegulationState(6);
    TTAI::CMsgTTARegulationStateChanged::CMsgTTARegulationStateChangedSender::send(1);
    mServiceHandler->sendStop();
    getTraceArea().traceText(TCSI::eTraceError, resultText(mResult));
}

// An mResult of 1 is reported as passed and any other value as failed.
void CRegulation::reportEnd()
{
    mUiHandler->publishRegulationState(mResult);
    if (mResult == 1)
        mServiceHandler->reportPassed();
    else
        mServiceHandler->reportFailed();
    writeResult();
    AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender::send(1, 1U);
}

void CRegulation::writeResult()
{
    mDataLogger->openElement("result", "");
    OSSI::getTimeSinceStart(mEnd);
    OSSI::CTimeStamp elapsed;
    OSSI::getTimeDifference(mStart, mEnd, elapsed);
    // Held in 64 bits, as microseconds in 32 bits overflow after about 2147 seconds, or 35
    // minutes. An elapsed 83 s and 450000 us gives 83450000 us, 83450 ms in mElapsedMs and a
    // logged duration of 83, since the integer division drops the rest.
    const std::int64_t us = std::int64_t { elapsed.seconds } * 1000000 + elapsed.us;
    mElapsedMs = static_cast<std::int32_t>(us / 1000);
    mDataLogger->addValue("duration", static_cast<double>(mElapsedMs / 1000));
    mDataLogger->addValue("testresult", static_cast<double>(mResult));
    mDataLogger->openElement("points", "");
    // Each of the three points is logged as -1 if its parameter has no numeric value.
    mDataLogger->addValue("first", latestSteps(PARI::SRC_TTA_LOWER_TENSION_STEPS));
    mDataLogger->addValue("second", latestSteps(PARI::SRC_TTA_HIGHER_TENSION_STEPS));
    mDataLogger->addValue("third", latestSteps(PARI::SRC_TTA_HIGHEST_TENSION_STEPS));
    mDataLogger->closeElement("points");
    mDataLogger->closeElement("result");
    // Opened in startExecution; the file is written only after this outermost element is closed.
    mDataLogger->closeElement("measurement");
    mDataLogger->writeFile();
}

// The composites are not listed, since one of their leaves is active whenever they are. The name
// is empty when no leaf is active, as before the behavior starts.
const char* CRegulation::getStateName() const
{
    const Chart& c = *mChart;
    for (const Chart::NamedLeaf* state : { static_cast<const Chart::NamedLeaf*>(&c.notCalibrationMode),
             static_cast<const Chart::NamedLeaf*>(&c.startScript), static_cast<const Chart::NamedLeaf*>(&c.executeCmd),
             static_cast<const Chart::NamedLeaf*>(&c.waitScriptTermination),
             static_cast<const Chart::NamedLeaf*>(&c.finish),
             static_cast<const Chart::NamedLeaf*>(&c.rootWaitScriptTermination),
             static_cast<const Chart::NamedLeaf*>(&c.finalState) })
        if (state->isActive())
            return state->mName;
    return "";
}

} // namespace TTANG1

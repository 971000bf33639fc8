/*
 * Turns the optical signal of the presser foot into a code and sends out the foot id its table
 * gives for it. Timer ticks, drive notices and parameter messages become chart events in the
 * onMessage methods and reach the chart through take, which drops them until initialize has
 * started it. The chart's entry actions do the work: they set the select outputs, read the sensor
 * and store a code in mPublishedCode before calling publishCode. The states share that member, so
 * one can compare with or overwrite what another left there. resolveRelations must come before
 * initialize, which needs the sensor pointer.
 */
#include "axes/pfrostra2/cpresserfootiddetection.h"

#include "axes/pfrostra2/cpfrlocalfactory.h"
#include "axes/pfrostra2/pfrostra2trace.h"
#include "frame/mmu/ctypedevent.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace PFROstra2 {

namespace {

    template <class Derived, OMEventId Id> using CEvent = MMU::CTypedEvent<Derived, Id, 0, CPresserFootIdDetection>;

#define PFR_DETECTION_EVENT(Name, Id)                                                                                  \
    class Name##_CPresserFootIdDetection_Event : public CEvent<Name##_CPresserFootIdDetection_Event, Id> {             \
    public:                                                                                                            \
        ZEL_EVENT(Name##_CPresserFootIdDetection_Event)                                                                \
    };

    PFR_DETECTION_EVENT(toEnterVSR, 31000)
    PFR_DETECTION_EVENT(toEnterLMS, 31001)
    PFR_DETECTION_EVENT(toEnterLMSDetection, 31002)
    PFR_DETECTION_EVENT(toLeaveVSR, 31003)
    PFR_DETECTION_EVENT(toLeaveIsLMS, 31004)
    PFR_DETECTION_EVENT(toLeaveLMS, 31005)
    PFR_DETECTION_EVENT(toLeaveLMSDetection, 31006)
    PFR_DETECTION_EVENT(toPresserfootDown, 31007)
    PFR_DETECTION_EVENT(toPresserfootUp, 31008)
    PFR_DETECTION_EVENT(toStartMainDrive, 31009)
    PFR_DETECTION_EVENT(toStopMainDrive, 31010)
    PFR_DETECTION_EVENT(toTimer, 31011)

#undef PFR_DETECTION_EVENT

    // The recommendation that asks for the length-measurement foot.
    constexpr const char* kLengthMeasurementRecommendation = "3A";

    // The parameter's effective value, or null when it has none.
    PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        return parameter.hasValue() ? parameter->getValue(PARI::LAYER_TEMP) : nullptr;
    }

} // namespace

// ROOT { Detection (initial) { Init (initial), get00, get01, get10, get11 },
//        PresserfootDown { DriveStopped (initial), DriveRunning },
//        LMS { startLMS (initial), runLMS { polling (initial), isLMS } },
//        VSR }
struct CPresserFootIdDetection::Chart : OMChart<CPresserFootIdDetection, Chart> {
    using OMChart::OMChart;

    class CPresserFootIdDetection_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Takes what the reading leaves pass up. They consume nothing but ticks, so a foot-down, VSR
    // or LMS event ends the reading at whichever step it has reached, and the partly added mCode
    // is never published.
    class CPresserFootIdDetection_Detection : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toPresserfootDown_CPresserFootIdDetection_Event::kId:
                return go(chart().presserfootDown);
            case toEnterVSR_CPresserFootIdDetection_Event::kId:
                return go(chart().vsr);
            case toEnterLMS_CPresserFootIdDetection_Event::kId:
                return go(chart().lms);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // One step of the code reading: its entry reads or prepares, a tick
    // goes on to the next.
    class CPresserFootIdDetection_reading : public NamedLeaf {
    public:
        using TEntry = void (CPresserFootIdDetection::*)();
        // The next state comes as a Later, looked up only when a tick arrives, because init and
        // get00 to get10 name a state that is declared after them and get11 leads back to get00.
        CPresserFootIdDetection_reading(
            Chart& c, OMState& parent, const char* name, TEntry entry, Later next, OMInitialMark mark = {})
            : NamedLeaf(c, parent, name, mark)
            , mEntry(entry)
            , mNext(next)
        {
        }
        void entryAction() override { (o().*mEntry)(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toTimer_CPresserFootIdDetection_Event::kId)
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        TEntry mEntry;
        Later mNext;
    };

    class CPresserFootIdDetection_PresserfootDown : public Composite {
    public:
        using Composite::Composite;
        // A reading broken off in get00, get01 or get10 leaves one or both selects on, so they are
        // set back to 0 here.
        void entryAction() override { o().select(0, 0); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled at the composite, so raising the foot returns to the reading from
            // DriveRunning as well as from DriveStopped.
            if (ev.getId() == toPresserfootUp_CPresserFootIdDetection_Event::kId)
                return go(chart().detection);
            return OMTakeResult::NotConsumed;
        }
    };

    class CPresserFootIdDetection_DriveStopped : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toEnterLMS_CPresserFootIdDetection_Event::kId:
                return go(chart().lms);
            case toEnterVSR_CPresserFootIdDetection_Event::kId:
                return go(chart().vsr);
            case toStartMainDrive_CPresserFootIdDetection_Event::kId:
                return go(chart().driveRunning);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Neither foot is entered while the drive runs.
    class CPresserFootIdDetection_DriveRunning : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // The requests for LMS and VSR are dropped here, not kept. After the drive has stopped
        // they have to be announced again to take effect.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopMainDrive_CPresserFootIdDetection_Event::kId)
                return go(chart().driveStopped);
            return OMTakeResult::NotConsumed;
        }
    };

    // Back to reading with the foot up, else to the foot down.
    static OMState& footState(Chart& c)
    {
        // mFootUp is kept up to date by onMessage even when the active state ignores the foot
        // event. If the foot goes down during VSR the chart stays there, and leaving VSR then
        // leads to presserfootDown instead of detection.
        if (c.owner().mFootUp)
            return c.detection;
        return c.presserfootDown;
    }

    class CPresserFootIdDetection_LMS : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().select(0, 0); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toEnterVSR_CPresserFootIdDetection_Event::kId:
                return go(chart().vsr);
            case toLeaveLMS_CPresserFootIdDetection_Event::kId:
                return go(footState(chart()));
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPresserFootIdDetection_startLMS : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // A recommendation is not remembered: one that came before LMS was entered has no effect,
        // and only the next announcement of it starts the polling.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toEnterLMSDetection_CPresserFootIdDetection_Event::kId)
                return go(chart().runLMS);
            return OMTakeResult::NotConsumed;
        }
    };

    class CPresserFootIdDetection_runLMS : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toLeaveLMSDetection_CPresserFootIdDetection_Event::kId)
                return go(chart().startLMS);
            return OMTakeResult::NotConsumed;
        }
    };

    // The foot is there when the signal changes between two samples.
    class CPresserFootIdDetection_polling : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // -1 stands for no sample yet, so the first tick after each entry only stores its reading
        // and cannot count as a change.
        void entryAction() override { o().mLastSample = -1; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toTimer_CPresserFootIdDetection_Event::kId)
                return OMTakeResult::NotConsumed;
            // The old sample is saved before it is overwritten. With readings 2, 2, 3 the ticks
            // compare -1 with 2, 2 with 2 and 2 with 3, so the third one goes to isLMS.
            const std::int32_t previous = o().mLastSample;
            o().mLastSample = o().readSensor();
            if (previous >= 0 && previous != o().mLastSample)
                return go(chart().isLMS);
            return OMTakeResult::Consumed;
        }
    };

    class CPresserFootIdDetection_isLMS : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().mPublishedCode = kLengthMeasurementFoot;
            o().publishCode();
            o().PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(
                PARI::ZEL_PRESSER_FOOT_RECOGNIZED, true);
        }
        void exitAction() override
        {
            o().PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(
                PARI::ZEL_PRESSER_FOOT_RECOGNIZED, false);
            // Runs on every way out. Code 256 is replaced by a single raw reading, taken without
            // the weights of enterGet01 to enterGet11: a reading of 6 is looked up as code 6. When
            // the way leads to VSR, its entry overwrites this with 257 afterwards.
            o().mPublishedCode = o().readSensor();
            o().publishCode();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toPresserfootDown_CPresserFootIdDetection_Event::kId:
            case toLeaveIsLMS_CPresserFootIdDetection_Event::kId:
                return go(chart().polling);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CPresserFootIdDetection_VSR : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // Four readings of 0 to 3 add up to at most 3 + 12 + 48 + 192 = 255, so 256 and 257
            // cannot be mistaken for a read code. After VSR the first complete reading therefore
            // differs from 257 and is published.
            o().mPublishedCode = kStitchRegulatorFoot;
            o().publishCode();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toEnterLMS_CPresserFootIdDetection_Event::kId:
                return go(chart().lms);
            case toLeaveVSR_CPresserFootIdDetection_Event::kId:
                return go(footState(chart()));
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    using CReading = CPresserFootIdDetection_reading;
    using O = CPresserFootIdDetection;

    // Members are built in declaration order and every state below the root gets its parent by
    // reference, so a parent has to stand above its children.
    CPresserFootIdDetection_ROOT root { *this };
    CPresserFootIdDetection_Detection detection { *this, root, OMInitial };
    CReading init { *this, detection, "Init", &O::enterInit, later<&Chart::get00>, OMInitial };
    CReading get00 { *this, detection, "get00", &O::enterGet00, later<&Chart::get01> };
    CReading get01 { *this, detection, "get01", &O::enterGet01, later<&Chart::get10> };
    CReading get10 { *this, detection, "get10", &O::enterGet10, later<&Chart::get11> };
    // Loops to get00 and not to init, since enterGet11 already selects 0, 0. The first code thus
    // needs four ticks after Init, one per get state, and each further one four more.
    CReading get11 { *this, detection, "get11", &O::enterGet11, later<&Chart::get00> };
    CPresserFootIdDetection_PresserfootDown presserfootDown { *this, root };
    CPresserFootIdDetection_DriveStopped driveStopped { *this, presserfootDown, "DriveStopped", OMInitial };
    CPresserFootIdDetection_DriveRunning driveRunning { *this, presserfootDown, "DriveRunning" };
    CPresserFootIdDetection_LMS lms { *this, root };
    CPresserFootIdDetection_startLMS startLMS { *this, lms, "startLMS", OMInitial };
    CPresserFootIdDetection_runLMS runLMS { *this, lms };
    CPresserFootIdDetection_polling polling { *this, runLMS, "polling", OMInitial };
    CPresserFootIdDetection_isLMS isLMS { *this, runLMS, "isLMS" };
    CPresserFootIdDetection_VSR vsr { *this, root, "VSR" };
};

CPresserFootIdDetection::CPresserFootIdDetection(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CPresserFootIdDetection::~CPresserFootIdDetection()
{
    // The timer stops before the rows go. They come from CPFRLocalFactory as plain pointers and
    // are owned by this object.
    stopTimer();
    for (CSensor2Id* row : mSensor2Id)
        delete row;
}

void CPresserFootIdDetection::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> timeout("TimeoutMs", &mTimeoutMs, false);
    sink.addSimpleAttribute(timeout);
    SERI::CComplexCollection<std::vector<CSensor2Id*>> rows("Sensor2Id", &mSensor2Id, &CPFRLocalFactory::getInstance());
    sink.addCollection(rows);
}

bool CPresserFootIdDetection::resolveRelations()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    const auto find = [points](const char* name) { return points != nullptr ? points->getIOPoint(name) : nullptr; };
    mSensor = IOPI::asDigitalInput(find(kSensor));
    if (mSensor != nullptr) {
        mCdSelect = IOPI::asDigitalOutput(find(kCdSelect));
        mLed2Select = IOPI::asDigitalOutput(find(kLed2Select));
    }
    for (const std::int32_t id : { PARI::VSR_PRESSER_FOOT_INSTALLED, PARI::ZEL_LMS_REQUIRED,
             PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, PARI::ZEL_PRESSER_FOOT_IS_UP })
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(id, true);
    if (mSensor == nullptr) {
        getTraceArea().traceText(TCSI::eTraceError, std::string("No digital input ") + kSensor);
        return false;
    }
    // A negative timeout is raised to 0 first; cast directly, -1 would become 4294967295. The
    // ticks may start before the chart does.
    startTimerCyclic(static_cast<std::uint32_t>(std::max<std::int32_t>(mTimeoutMs, 0)));
    return true;
}

bool CPresserFootIdDetection::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this)) {
        getTraceArea().traceText(TCSI::eTraceError, std::string("Configuration ") + kClassName + " not loaded");
        return false;
    }
    return true;
}

void CPresserFootIdDetection::initialize(SYMI::CConfirmationTokenPtr token)
{
    bool ready = mSensor != nullptr && mSensor->startup() && mSensor->enable();
    // ready stands last in the chain, so the second output is still started, enabled and set to 0
    // when the sensor or the first output failed. An output that was not found is skipped and does
    // not count as a failure.
    for (IOPI::IDigitalOutput* output : { mCdSelect, mLed2Select })
        if (output != nullptr)
            ready = output->startup() && output->enable() && output->setValue(0) && ready;
    if (!ready || !startBehavior()) {
        getTraceArea().traceText(TCSI::eTraceError, "The presser-foot sensor and its select outputs are not ready");
        if (token)
            token->fail();
    }
}

const char* CPresserFootIdDetection::getStateName() const
{
    const Chart& c = *mChart;
    const std::initializer_list<const Chart::NamedLeaf*> states { &c.init, &c.get00, &c.get01, &c.get10, &c.get11,
        &c.driveStopped, &c.driveRunning, &c.startLMS, &c.polling, &c.isLMS, &c.vsr };
    // Just the leaves are listed, as a composite is active together with one of its leaves. A new
    // leaf has to be added or the name is empty while it is active.
    for (const Chart::NamedLeaf* state : states)
        if (state->isActive())
            return state->mName;
    return "";
}

// ---- the code reading -------------------------------------------------------------

void CPresserFootIdDetection::enterInit() { select(0, 0); }

// Each get step reads under the selection the step before it made and then selects the next, so
// one tick lies between a selection and its reading. The plain assignment starts a new code and
// drops an unfinished one.
void CPresserFootIdDetection::enterGet00()
{
    mCode = readSensor();
    if (hasBothOutputs())
        select(0, 1);
}

// Without both outputs the four combinations cannot be set, so get01 and get10 add nothing and the
// code stays the single reading of get00.
void CPresserFootIdDetection::enterGet01()
{
    if (!hasBothOutputs())
        return;
    // Every reading takes two bits, so the weights are 1, 4, 16 and 64. Readings 3, 0, 2, 1 give 3
    // + 0 + 32 + 64 = 99.
    mCode += readSensor() * 4;
    select(1, 0);
}

void CPresserFootIdDetection::enterGet10()
{
    if (!hasBothOutputs())
        return;
    mCode += readSensor() * 16;
    select(1, 1);
}

void CPresserFootIdDetection::enterGet11()
{
    if (hasBothOutputs())
        mCode += readSensor() * 64;
    // mPublishedCode starts at -1, so the first code counts as changed even if it is 0. An
    // unchanged code stays quiet at the end of the later cycles.
    if (mCode != mPublishedCode) {
        mPublishedCode = mCode;
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, "PresserfootId: " + std::to_string(mPublishedCode));
        publishCode();
    }
    select(0, 0);
}

std::int32_t CPresserFootIdDetection::readSensor()
{
    std::int32_t value = 0;
    // A failed read gives 0, whatever it left in value, and so does a missing sensor; callers
    // cannot tell this from a real 0.
    if (mSensor != nullptr && !mSensor->getValue(value))
        value = 0;
    return value;
}

void CPresserFootIdDetection::select(std::int32_t cd, std::int32_t led2)
{
    if (mLed2Select != nullptr)
        mLed2Select->setValue(led2);
    if (mCdSelect != nullptr)
        mCdSelect->setValue(cd);
}

void CPresserFootIdDetection::publishCode()
{
    // Later rows of the same code win.
    const CSensor2Id* found = nullptr;
    for (const CSensor2Id* row : mSensor2Id)
        if (row->mSensor == mPublishedCode)
            found = row;
    // A code without a row sends nothing, yet it stays in mPublishedCode, so enterGet11 does not
    // report it again each cycle.
    if (found == nullptr)
        return;
    CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED, new PARI::CVariant(found->mId))));
}

// ---- inputs ---------------------------------------------------------------------

void CPresserFootIdDetection::onMessage(const MSGI::CMsgTimer&)
{
    toTimer_CPresserFootIdDetection_Event ev;
    take(ev);
}

void CPresserFootIdDetection::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    if (message.mState != 0) {
        toStartMainDrive_CPresserFootIdDetection_Event ev;
        take(ev);
    } else {
        toStopMainDrive_CPresserFootIdDetection_Event ev;
        take(ev);
    }
}

void CPresserFootIdDetection::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    PARI::CVariant* value = valueOf(parameter);
    // Also guards the dereference of parameter below: a non-null value means that the parameter
    // has one.
    if (value == nullptr)
        return;
    switch (parameter->getId()) {
    case PARI::VSR_PRESSER_FOOT_INSTALLED:
        // Any value that reads as a flag; a text from outside is none.
        if (!value->isBool() && !value->isNumeric())
            break;
        if (value->getBool()) {
            // Sent before the event, so the request goes out ahead of the id that the entry of VSR
            // publishes. It is sent whatever state the chart is in, also where the event is then
            // ignored.
            CMsgPARChangeParameterSender::sendBool(PARI::ZEL_PRESSER_FOOT_RECOGNIZED, false);
            toEnterVSR_CPresserFootIdDetection_Event ev;
            take(ev);
        } else {
            toLeaveVSR_CPresserFootIdDetection_Event ev;
            take(ev);
        }
        break;
    case PARI::ZEL_LMS_REQUIRED:
        if (!value->isBool())
            break;
        if (value->getBool()) {
            toEnterLMS_CPresserFootIdDetection_Event ev;
            take(ev);
        } else {
            toLeaveLMS_CPresserFootIdDetection_Event ev;
            take(ev);
        }
        break;
    case PARI::ZEL_PRESSER_FOOT_RECOMMENDATION:
        if (!value->isString())
            break;
        // The whole text has to match, case included: 3AB and 3a ask for the detection to be left.
        if (value->getString() == kLengthMeasurementRecommendation) {
            toEnterLMSDetection_CPresserFootIdDetection_Event ev;
            take(ev);
        } else {
            toLeaveLMSDetection_CPresserFootIdDetection_Event ev;
            take(ev);
        }
        break;
    case PARI::ZEL_PRESSER_FOOT_IS_UP:
        if (!value->isBool())
            break;
        // Stored before the event and also when the chart is not started or ignores it, because
        // footState reads it later.
        mFootUp = value->getBool();
        if (mFootUp) {
            toPresserfootUp_CPresserFootIdDetection_Event ev;
            take(ev);
        } else {
            toPresserfootDown_CPresserFootIdDetection_Event ev;
            take(ev);
        }
        break;
    default:
        break;
    }
}

void CPresserFootIdDetection::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    // The value is not looked at: a request for true and one for false both end isLMS.
    if (message.getParameter().isNull() || message.getParameter()->getId() != PARI::ZEL_PRESSER_FOOT_RECOGNIZED)
        return;
    toLeaveIsLMS_CPresserFootIdDetection_Event ev;
    take(ev);
}

void CPresserFootIdDetection::take(OMEvent& ev)
{
    // Ticks and notifications before the start have nothing to change.
    if (isBehaviorStarted())
        dispatchNow(ev);
}

} // namespace PFROstra2

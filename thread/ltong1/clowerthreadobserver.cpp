/*
 * Supervises the lower thread with a state chart that runs on its own event queue. Drive, timer
 * and monitor-flag messages are turned into events through post, and the active state decides
 * whether they have an effect. Service polls the sensor and publishes its bits, while Operational
 * lets the break detection observe only when monitoring is activated and the main drive runs.
 * Bobbin, hook position and condition messages are answered directly in their handlers, whatever
 * the state. Once the chart has started, it must reach Deinitialized before the object is
 * destroyed.
 */
#include "thread/ltong1/clowerthreadobserver.h"

#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ltong1/cthreadbreakdetection.h"
#include "thread/ltong1/ltong1events.h"
#include "thread/ltong1/ltong1trace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <optional>

namespace LTONG1 {

namespace {

    // One value for the whole process: the hook sensor reports absolute
    // positions.
    std::int32_t gLastHookPosition = -1000;

    // A value that is no flag (a PC may publish any) counts as none.
    std::optional<bool> flagOf(const PARI::CVariant* value)
    {
        // The conversion check must come before getBool, and an empty result lets the caller tell
        // "no flag" from "off".
        if (value == nullptr || !value->convertsTo(PARI::BOOL))
            return std::nullopt;
        return value->getBool();
    }

    // A flag of the latest-value table; a value of another kind counts as none.
    bool latestFlag(PARI::PARAM_ID id)
    {
        bool value = false;
        return PARI::getBoolParameterValue(id, value) && value;
    }
    // Read while the parameter is held: a newer publication frees the old one.
    bool isPublished(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        return PARI::definedValue(parameter) != nullptr;
    }

} // namespace

// ROOT { Working (initial) { Locked (initial), Service { Idle (initial), Polling },
//   Operational { Deactivated (initial), Activated { MotorStopped (initial), MotorRunning } } }, Deinitialized }
struct CLowerThreadObserver::Chart : OMChart<CLowerThreadObserver, Chart> {
    using OMChart::OMChart;

    class CLowerThreadObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CLowerThreadObserver_Working : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled at this level so that deinitialization works from every state below,
            // including a running drive or active polling.
            if (ev.getId() != evLTODeInit::kId)
                return OMTakeResult::NotConsumed;
            auto& deInit = static_cast<evLTODeInit&>(ev);
            // The event is captured by reference, so this action may only run while handleEvent is
            // still in progress.
            return go(chart().deinitialized, [this, &deInit] { o().getDetection().deInit(deInit.token); });
        }
    };

    class CLowerThreadObserver_Locked : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // While locked, only a change to Operational or Service counts; drive and activation
            // events pass unused.
            if (ev.getId() == evLTOEnterOperational::kId)
                return go(chart().operational);
            if (ev.getId() == evLTOEnterService::kId)
                return go(chart().service);
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_Service : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // The sensor is opened and closed with Service as a whole, so Idle already has it open and
        // moving to Polling does not reopen it.
        void entryAction() override { o().enterService(); }
        void exitAction() override { o().leaveService(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLTOEnterOperational::kId)
                return go(chart().operational);
            if (ev.getId() == evLTOEnterLocked::kId)
                return go(chart().locked);
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_Idle : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // No event leads back from Polling to Idle; polling ends only when Service itself is
            // left.
            if (ev.getId() == evLTOStart::kId)
                return go(chart().polling);
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_Polling : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // The rate is read on entry, so a new ServicePollingRate takes effect the next time
        // polling starts. The exit action stops the timer on every way out, including
        // deinitialization.
        void entryAction() override { o().startTimerCyclic(o().mServicePollingRate); }
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A tick that is still queued when Polling is left finds no handler in the other
            // states, so the sensor is not read after Service has closed it.
            if (ev.getId() == evLTOReceiveTimer::kId) {
                o().poll();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_Operational : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override
        {
            // An activation that arrived outside Operational was not consumed, so the current flag
            // is looked up here. The event is posted because the chart is still entering;
            // Deactivated, the initial state, takes it afterwards.
            if (latestFlag(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON))
                o().post(new evLTOActivate);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLTOEnterService::kId)
                return go(chart().service);
            if (ev.getId() == evLTOEnterLocked::kId)
                return go(chart().locked);
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_Deactivated : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // With monitoring off, neither condition may block, so both are reported as fulfilled.
            // This also happens on each entry to Operational, even if the activation follows at
            // once.
            o().sendItem(kLowerThreadInserted, true);
            o().sendItem(kLowerThreadNotInserted, true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLTOActivate::kId)
                return go(chart().activated);
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_Activated : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled for both motor states; coming from MotorRunning, its exit action also
            // switches the observation off.
            if (ev.getId() == evLTODeactivate::kId)
                return go(chart().deactivated);
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_MotorStopped : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The detection is told to ignore stitches as part of the transition, before
            // MotorRunning's entry action switches the observation on.
            if (ev.getId() == evLTOMainDriveStarted::kId)
                return go(chart().motorRunning, [this] { o().getDetection().ignoreStitches(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_MotorRunning : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Entry and exit form a pair, so a drive stop, a deactivation, a mode change and a
        // deinitialization all end the observation.
        void entryAction() override { o().getDetection().setObservingTrigger(true); }
        void exitAction() override { o().getDetection().setObservingTrigger(false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLTOMainDriveStopped::kId)
                return go(chart().motorStopped);
            return OMTakeResult::NotConsumed;
        }
    };

    class CLowerThreadObserver_Deinitialized : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
    };

    // Members are constructed in declaration order and each state takes its parent by reference,
    // so a parent must stand above its children.
    CLowerThreadObserver_ROOT root { *this };
    CLowerThreadObserver_Working working { *this, root, "Working", OMInitial };
    CLowerThreadObserver_Locked locked { *this, working, "Locked", OMInitial };
    CLowerThreadObserver_Service service { *this, working, "Service" };
    CLowerThreadObserver_Idle idle { *this, service, "Idle", OMInitial };
    CLowerThreadObserver_Polling polling { *this, service, "Polling" };
    CLowerThreadObserver_Operational operational { *this, working, "Operational" };
    CLowerThreadObserver_Deactivated deactivated { *this, operational, "Deactivated", OMInitial };
    CLowerThreadObserver_Activated activated { *this, operational, "Activated" };
    CLowerThreadObserver_MotorStopped motorStopped { *this, activated, "MotorStopped", OMInitial };
    CLowerThreadObserver_MotorRunning motorRunning { *this, activated, "MotorRunning" };
    CLowerThreadObserver_Deinitialized deinitialized { *this, root, "Deinitialized" };
};

CLowerThreadObserver::CLowerThreadObserver(OMThread* thread)
    : OMReactive(thread)
    , mDetection(std::make_unique<CThreadBreakDetection>(thread))
{
    ZEL_ASSERT(thread != nullptr);
    mChart.make(*this);
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    ZEL_ASSERT(points != nullptr);
    if (points != nullptr)
        mSensor = IOPI::asDigitalInput(points->getIOPoint(kSensor));
    if (mSensor == nullptr && points != nullptr) {
        // The points come from a file the user may edit: without the sensor
        // the observer goes on, and Service shows no sensor signals.
        trace(TCSI::eTraceError,
            "CLowerThreadObserver: " + IOPI::missingPointText("digital input", kSensor)
                + ": the service shows no lower-thread sensor signals");
    } else {
        // The point must be ready; it is opened only in Service.
        const bool ready = mSensor != nullptr && mSensor->startup();
        ZEL_ASSERT(ready);
    }
    listenToParameter(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true);
    listenToParameter(PARI::ZEL_THREADLESS_STITCHING, true);
}

CLowerThreadObserver::~CLowerThreadObserver()
{
    // Destruction is allowed either before the chart was started or after evLTODeInit has brought
    // it to Deinitialized.
    ZEL_ASSERT(!isBehaviorStarted() || mChart->deinitialized.isActive());
    stopTimer();
    // The returned object is kept until the end of the destructor body, so it outlives the
    // detection released below.
    const auto step = leaveQueue();
    mDetection.reset();
}

void CLowerThreadObserver::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> rate("ServicePollingRate", &mServicePollingRate, false);
    sink.addSimpleAttribute(rate);
    // The detection's settings are nested inside this object's, so both are loaded and stored
    // together.
    SERI::CComplexAttribute detection("ThreadBreakDetection", mDetection.get());
    sink.addComplexAttribute(detection);
}

void CLowerThreadObserver::post(OMEvent* ev)
{
    // An event that is not accepted is treated as a program error, so callers need not check a
    // result.
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CLowerThreadObserver::sendItem(std::int32_t item, bool fulFilled)
{
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(item, fulFilled, false);
}

void CLowerThreadObserver::enterService()
{
    // Makes the first poll after each entry differ from the remembered value, so the signals are
    // published even if the sensor has not changed since the last Service.
    mLastSensorValue = -1;
    if (mSensor == nullptr)
        return;
    const bool opened = mSensor->enable();
    ZEL_ASSERT(opened);
}

void CLowerThreadObserver::leaveService()
{
    if (mSensor == nullptr)
        return;
    // Returns early under the same condition as enterService, so enable and disable stay paired.
    const bool closed = mSensor->disable();
    ZEL_ASSERT(closed);
}

void CLowerThreadObserver::poll()
{
    if (mSensor == nullptr)
        return;
    std::int32_t value = 0;
    if (!mSensor->getValue(value)) {
        ZEL_ASSERT(false);
        return;
    }
    // The timer runs cyclically, but messages go out only when the reading changes.
    if (value == mLastSensorValue)
        return;
    // All three signals are sent even if one bit changed: going from 1 to 5 sends A true, B false
    // and C true, although only C is new.
    mLastSensorValue = value;
    // One notification each, in the order A, B, C.
    for (const auto& [id, bit] : { std::pair { PARI::SRC_LOWER_THREAD_SIGNAL_A, 0 },
             std::pair { PARI::SRC_LOWER_THREAD_SIGNAL_B, 1 }, std::pair { PARI::SRC_LOWER_THREAD_SIGNAL_C, 2 } })
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(new PARI::CParameter(
            id, new PARI::CVariant(((value >> bit) & 1) != 0), new PARI::CVariant(false), new PARI::CVariant(true))));
}

void CLowerThreadObserver::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    // Any state other than 0 counts as running. Repeated reports do no harm, because MotorRunning
    // does not react to another start event.
    if (message.mState != 0)
        post(new evLTOMainDriveStarted);
    else
        post(new evLTOMainDriveStopped);
}

void CLowerThreadObserver::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    // Held in a local for the whole handler, since value points into the parameter.
    const PARI::CParameterPtr parameter = message.getParameter();
    PARI::CVariant* value = PARI::definedValue(parameter);
    if (value == nullptr)
        return;
    if (parameter->getId() == PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON) {
        const std::optional<bool> on = flagOf(value);
        // A value that is no flag leaves the monitoring as it is, neither on nor off.
        if (!on)
            return;
        if (*on)
            post(new evLTOActivate);
        else
            post(new evLTODeactivate);
    } else if (parameter->getId() == PARI::ZEL_THREADLESS_STITCHING) {
        // Any defined value of this parameter, on or off, resets both conditions to fulfilled.
        sendItem(kLowerThreadInserted, true);
        sendItem(kLowerThreadNotInserted, true);
    }
}

// The tick goes through the chart rather than straight to poll, so that the state decides whether
// the sensor is read.
void CLowerThreadObserver::onMessage(const MSGI::CMsgTimer&) { post(new evLTOReceiveTimer); }

void CLowerThreadObserver::onMessage(const IOPI::CMsgIOPBobbinRecognition& message)
{
    // Without a published parameter the whole message is ignored, so neither the condition nor the
    // stored result changes.
    if (!isPublished(PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED))
        return;
    const bool recognised = message.isBobbinRecognised();
    sendItem(kLowerBobbinRecognized, recognised);
    // A missing bobbin is raised as a violation only when sewing needs thread; with threadless
    // stitching on, just the item state is reported.
    if (!recognised && !latestFlag(PARI::ZEL_THREADLESS_STITCHING))
        CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender::send(kLowerBobbinRecognized);
    // Asks for the published parameter to be changed to match the latest recognition result.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(
        PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED, recognised);
}

void CLowerThreadObserver::onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    // Each episode of a low level is shown once.
    if (message.mItemId == kLowerThreadLevelOk && message.mFulFilled)
        CCVI::CMsgCCVConditionItemStateChanged::setViolationReportBudget(kLowerThreadLevelOk, 1);
}

void CLowerThreadObserver::onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message)
{
    // When the user cancels one of these two conditions, that one is reported as fulfilled again;
    // cancelling other items has no effect here.
    if (message.mItemId == kLowerThreadInserted || message.mItemId == kLowerThreadNotInserted)
        sendItem(message.mItemId, true);
}

void CLowerThreadObserver::onMessage(const HSCI::CMsgHSCHookPosition& message)
{
    // Only a new position resets the detection. The last one is kept for the process, so an
    // observer created later does not reset on a position already seen; the first report differs
    // from the initial -1000 and does reset.
    if (message.mPosition == gLastHookPosition)
        return;
    mDetection->reset();
    gLastHookPosition = message.mPosition;
}

const char* CLowerThreadObserver::getStateName() const
{
    const Chart& c = *mChart;
    // Only leaf states are listed, so the result names the innermost state, for example "Idle" and
    // not "Service". The casts give the list one element type.
    for (const Chart::NamedLeaf* state :
        { static_cast<const Chart::NamedLeaf*>(&c.locked), static_cast<const Chart::NamedLeaf*>(&c.idle),
            static_cast<const Chart::NamedLeaf*>(&c.polling), static_cast<const Chart::NamedLeaf*>(&c.deactivated),
            static_cast<const Chart::NamedLeaf*>(&c.motorStopped),
            static_cast<const Chart::NamedLeaf*>(&c.motorRunning),
            static_cast<const Chart::NamedLeaf*>(&c.deinitialized) })
        if (state->isActive())
            return state->mName;
    // Reached when no leaf is active, such as before the chart has been started.
    return "";
}

} // namespace LTONG1

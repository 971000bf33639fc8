/*
 * Adds the open front cover of the overlock to the sewing control, as extra states below the
 * sewing chart's active state. Parameter messages become cover events that are dispatched at once;
 * an opened cover is taken from the stop state, and closing it or a failed condition leads back
 * there. While the cover is open the slow-motion condition sets apply, and a start either turns
 * the shaft slowly or, with the air threader active, runs the pump. The speed limit is the lowest
 * of the limits that have a value.
 */
#include "drive/usc/cuppershaftoverlockfrontcovermanager.h"

#include "drive/usc/usctrace.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iopicmdhelpers.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <algorithm>
#include <optional>

namespace USC {

namespace {

    // Beyond the sewing chart's events.
    enum ECoverEvent {
        // Cover and sewing events reach the same handlers and are told apart by id, so these must
        // stay clear of the sewing chart's ids. They count up from 100, so the last one is 104.
        toMSSFrontCoverOpened_Event = 100,
        toMSSFrontCoverClosed_Event,
        toMSSAirThreaderActive_Event,
        toMSSAirThreaderInactive_Event,
        toUpperLooperStateChanged_Event,
    };

    constexpr const char* kSlowMotion = "SlowMotionMovement";
    constexpr const char* kSewingMode = "SWC_SewingMode";

} // namespace

// The added states under the sewing chart's active; the threading timeout
// is AirThreaderIsRunning's.
struct CUpperShaftOverlockFrontCoverManager::CoverChart : OMChart<CUpperShaftOverlockFrontCoverManager, CoverChart> {
    using OMChart::OMChart;

    // The sewing chart's events keep their ids there.
    static bool is(const OMEvent& ev, EInput input) { return CUpperShaftOverlockFrontCoverManager::isInput(ev, input); }

    // Holds what is common to the four substates: the condition sets and the two ways back to the
    // stop state. The substates leave a failed condition and the closed cover unconsumed for it.
    class CUpperShaftOverlockFrontCoverManager_FrontCoverIsOpen : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override
        {
            o().setStartCondition(kSlowMotion);
            o().setRunCondition(kSlowMotion);
        }
        // Restores the sewing sets whichever way the state is left. They are fixed names, not the
        // sets found on entry.
        void exitAction() override
        {
            o().setStartCondition(kSewingMode);
            o().setRunCondition(kSewingMode);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A failed condition also moves the shaft to the big window; closing the cover changes
            // the state without a move.
            if (is(ev, EInput::ConditionsFailed))
                return go(o().getStopStateObject(), [this] {
                    o().moveToBigWindow();
                    traceInfo("Transition 55 - conditions failed");
                });
            if (ev.getId() == toMSSFrontCoverClosed_Event)
                return go(o().getStopStateObject());
            return OMTakeResult::NotConsumed;
        }
    };

    // The initial substate, so an opened cover is answered with Stop at once. The kind of start
    // depends on whether the air threader became active while waiting here.
    class CUpperShaftOverlockFrontCoverManager_Idle : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().answerStop(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, EInput::Start))
                return go(chart().slowSpeed, [this] {
                    o().answerStartFC();
                    o().ignoreRunConditions();
                    traceInfo("Transition 5 Start");
                });
            // Entering the same state again repeats its entry action, so a kickback request is
            // answered with Stop and moves nothing.
            if (is(ev, EInput::Kickback))
                return go(*this);
            if (ev.getId() == toMSSAirThreaderActive_Event)
                return go(chart().airThreaderActive);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftOverlockFrontCoverManager_SlowSpeedIsActive : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Its end arrives as a later motion's.
        void entryAction() override { o().sendUnstoredMove(kNeedleStopTop, 1, 1, kSlowSpeed); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The motion has ended by itself, so no move is needed. A stop request while it still
            // turns has to send the shaft to the big window first.
            if (is(ev, EInput::ResultStop))
                return go(chart().idle);
            if (is(ev, EInput::Stop))
                return go(chart().idle, [this] {
                    o().moveToBigWindow();
                    traceInfo("Transition 6, stop");
                });
            return OMTakeResult::NotConsumed;
        }
    };

    // The waiting state of threading. A start from here runs the pump and sends no shaft motion.
    class CUpperShaftOverlockFrontCoverManager_AirThreaderIsActive : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().answerStop(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, EInput::Start))
                return go(chart().airThreaderRunning, [this] {
                    o().answerStartFC();
                    o().ignoreRunConditions();
                    traceInfo("Transition 4 Start");
                });
            if (is(ev, EInput::Kickback))
                return go(*this);
            if (ev.getId() == toMSSAirThreaderInactive_Event)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftOverlockFrontCoverManager_AirThreaderIsRunning : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // The argument means off, so false switches the pump on. Switching it off belongs to the
        // exit action, which covers a stop, the timeout, a failed condition and the closed cover
        // alike.
        void entryAction() override { o().setPump(false); }
        void exitAction() override { o().setPump(true); }
        unsigned timeoutMs() const override { return kThreadingTimeoutMs; }
        // Ends a run that got no stop in time. The state entered answers Stop, and the pump needs
        // a new start to run again.
        OMTakeResult onTimeout() override
        {
            return go(chart().airThreaderActive, [] { traceInfo("Threading Timeout"); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, EInput::Stop))
                return go(chart().airThreaderActive, [] { traceInfo("Transition 4, stop"); });
            // The air threader switched off does not end a pump run.
            if (ev.getId() == toMSSAirThreaderInactive_Event)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    // Must stay the first member: members are built in the order of declaration, and the four
    // substates take this one as their parent.
    CUpperShaftOverlockFrontCoverManager_FrontCoverIsOpen frontCoverIsOpen { *this, owner().getActiveStateObject(),
        "FrontCoverIsOpen" };
    CUpperShaftOverlockFrontCoverManager_Idle idle { *this, frontCoverIsOpen, "Idle", OMInitial };
    CUpperShaftOverlockFrontCoverManager_SlowSpeedIsActive slowSpeed { *this, frontCoverIsOpen, "SlowSpeedIsActive" };
    CUpperShaftOverlockFrontCoverManager_AirThreaderIsActive airThreaderActive { *this, frontCoverIsOpen,
        "AirThreaderIsActive" };
    CUpperShaftOverlockFrontCoverManager_AirThreaderIsRunning airThreaderRunning { *this, frontCoverIsOpen,
        "AirThreaderIsRunning" };
};

CUpperShaftOverlockFrontCoverManager::CUpperShaftOverlockFrontCoverManager(OMThread* context)
    : CUpperShaftControlSWC(context)
{
    // The base class has been constructed by now, so its active state can serve as parent. The
    // chart has to exist before the parameters are listened to, because their events go to its
    // states.
    mCoverChart.make(*this);
    for (const PARI::PARAM_ID id : { PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, PARI::ZEL_OVERLOCK_AIR_THREADER_ACTIVE,
             PARI::ZEL_OVERLOCK_UPPER_LOOPER_RELEASE })
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(id, true);
    // The pump starts switched off.
    if (IOPI::IIOPoint* point = IOPI::findIOPoint(kPumpOutput)) {
        // Null when the point is not a digital output. It is then neither started nor enabled, and
        // setPump() does nothing.
        mPumpOutput = dynamic_cast<IOPI::IDigitalOutput*>(point);
        if (mPumpOutput != nullptr) {
            point->startup();
            point->enable();
            setPump(true);
        }
    }
}

CUpperShaftOverlockFrontCoverManager::~CUpperShaftOverlockFrontCoverManager() = default;

void CUpperShaftOverlockFrontCoverManager::dispatchCover(int id)
{
    // The event lives on the stack, so it is dispatched here and not queued.
    OMEvent ev(id, this);
    dispatchNow(ev);
}

void CUpperShaftOverlockFrontCoverManager::setPump(bool off)
{
    // The output is inverted: 1 switches the pump off and 0 switches it on.
    if (mPumpOutput != nullptr)
        mPumpOutput->setValue(off ? 1 : 0);
}

OMTakeResult CUpperShaftOverlockFrontCoverManager::takeInStop(OMEvent& ev)
{
    if (ev.getId() != toMSSFrontCoverOpened_Event)
        return OMTakeResult::NotConsumed;
    // Enters the composite, whose initial substate is Idle; the slow-motion sets are in force from
    // then on.
    changeState(getStopStateObject(), mCoverChart->frontCoverIsOpen, {});
    return OMTakeResult::Consumed;
}

// Example: limits of 1000 and 800 give 800; with the top cover active and its limit at 600 the
// result is 600. A limit without a readable value is left out.
std::uint32_t CUpperShaftOverlockFrontCoverManager::getMaxSpeed()
{
    std::optional<std::uint32_t> limit;
    auto take = [&limit](PARI::PARAM_ID id) {
        std::int32_t value = 0;
        // A negative value counts as 0. Cast without the clamp, -5 would become 4294967291 and no
        // longer limit anything.
        if (PARI::getIntParameterValue(id, value))
            limit = std::min(limit.value_or(USCI::kNoSpeedLimit), static_cast<std::uint32_t>(std::max(value, 0)));
    };
    take(PARI::SEW_SPEED_LIMIT);
    take(PARI::ZEL_SPEED_LIMIT);
    bool topCover = false;
    // A top cover parameter that cannot be read counts as inactive.
    if (PARI::getBoolParameterValue(PARI::ZEL_OVERLOCK_TOPCOVER_ACTIVE, topCover) && topCover)
        take(PARI::SEW_TOPCOVER_SPEED_LIMIT);
    // Parameters anyone on the bus may publish without a value or with one of
    // another kind: reported, never asserted.
    if (!limit.has_value())
        traceError("CUpperShaftOverlockFrontCoverManager::getMaxSpeed()  none of the speed limits has a value");
    return limit.value_or(USCI::kNoSpeedLimit);
}

void CUpperShaftOverlockFrontCoverManager::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter)
        return;
    // The value is read again by id. Without a readable bool no event is sent, so the chart keeps
    // its state.
    bool on = false;
    switch (parameter->getId()) {
    case PARI::SEW_SPEED_LIMIT: {
        std::int32_t limit = 0;
        // The value serves only to prove that there is one; the handler gets no argument.
        if (PARI::getIntParameterValue(PARI::SEW_SPEED_LIMIT, limit))
            toPARSewSpeedLimit();
        break;
    }
    case PARI::ZEL_OVERLOCK_AIR_THREADER_ACTIVE:
        if (PARI::getBoolParameterValue(PARI::ZEL_OVERLOCK_AIR_THREADER_ACTIVE, on))
            dispatchCover(on ? toMSSAirThreaderActive_Event : toMSSAirThreaderInactive_Event);
        break;
    case PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN:
        if (PARI::getBoolParameterValue(PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, on))
            dispatchCover(on ? toMSSFrontCoverOpened_Event : toMSSFrontCoverClosed_Event);
        break;
    case PARI::ZEL_OVERLOCK_UPPER_LOOPER_RELEASE:
        // No state takes it.
        if (PARI::getBoolParameterValue(PARI::ZEL_OVERLOCK_UPPER_LOOPER_RELEASE, on)
            && !mCoverChart->slowSpeed.isActive())
            dispatchCover(toUpperLooperStateChanged_Event);
        break;
    default:
        break;
    }
}

const char* CUpperShaftOverlockFrontCoverManager::getCoverState() const
{
    const CoverChart& c = *mCoverChart;
    // The name is empty while the cover states are inactive, and the sewing chart's state is then
    // given instead.
    const char* name
        = innermostActiveName(c.frontCoverIsOpen, c.idle, c.slowSpeed, c.airThreaderActive, c.airThreaderRunning);
    return *name != '\0' ? name : getActiveState();
}

} // namespace USC

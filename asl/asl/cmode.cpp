/*
 * Keeps the current foot mode in a state chart and calls the mode handler from its transitions.
 * Apart from initialize, the requests only post an event, so they return before the switch has
 * happened, and a query is answered after the switches posted before it. Each confirmation token
 * travels inside its event and reaches the handler in the transition's action. A foot mode is
 * entered only from modeChanging, so changing from one to the other takes a prepareModeChange in
 * between. terminationPrepared has no way out.
 */
#include "asl/asl/cmode.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/imodecb.h"
#include "asl/asl/imodehandler.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

namespace ASL {

// ROOT { modeChanging (initial), stitchRegulatorMode, testVsrSensorMode, terminationPrepared }
struct CMode::Chart : OMChart<CMode, Chart> {
    using OMChart::OMChart;

    class CMode_ROOT : public Root {
    public:
        using Root::Root;
    };

    // The mode states answer a query; a null callback is a program error.
    static OMTakeResult answer(OMEvent& ev, void (IModeCB::*reply)())
    {
        // The cast is valid because callers have matched evASLGetMode::kId first. With a null
        // callback the event still counts as consumed.
        IModeCB* callback = static_cast<evASLGetMode&>(ev).callback;
        ZEL_ASSERT(callback != nullptr);
        if (callback != nullptr)
            (callback->*reply)();
        return OMTakeResult::Consumed;
    }

    class CMode_modeChanging : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLTestVsrSensor::kId:
                // The action captures ev by reference, so it must run inside go and must not be
                // kept for later.
                return go(chart().testVsrSensorMode,
                    [this, &ev] { o().handler().start(static_cast<evASLTestVsrSensor&>(ev).token); });
            case evASLDoEnterStitchRegulatorMode::kId:
                return go(chart().stitchRegulatorMode, [this, &ev] {
                    o().handler().startSecuringStitches(static_cast<evASLDoEnterStitchRegulatorMode&>(ev).token);
                });
            case evASLGetMode::kId:
                return answer(ev, &IModeCB::modeIsNone);
            case evASLDoPrepareTerminate::kId:
                return go(chart().terminationPrepared);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // A foot mode: answers its query, and a mode change stops the handler.
    class CMode_footMode : public Leaf {
    public:
        // One class serves both foot modes; they differ only in the reply given to a query.
        CMode_footMode(Chart& c, OMState& parent, void (IModeCB::*reply)())
            : Leaf(c, parent)
            , mReply(reply)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLGetMode::kId:
                return answer(ev, mReply);
            case evASLDoPrepareModeChange::kId:
                return go(chart().modeChanging,
                    [this, &ev] { o().handler().stop(static_cast<evASLDoPrepareModeChange&>(ev).token); });
            // Requests to enter a mode or to terminate are not taken here; the chart must first go
            // back to modeChanging.
            default:
                return OMTakeResult::NotConsumed;
            }
        }

    private:
        void (IModeCB::*mReply)();
    };

    class CMode_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    // Members are built in the order of declaration, so root has to stand before the states that
    // take it as their parent.
    CMode_ROOT root { *this };
    CMode_modeChanging modeChanging { *this, root, OMInitial };
    CMode_footMode stitchRegulatorMode { *this, root, &IModeCB::modeIsStitchRegulator };
    CMode_footMode testVsrSensorMode { *this, root, &IModeCB::modeIsSensorTest };
    CMode_terminationPrepared terminationPrepared { *this, root };
};

// A null handler is accepted here because setModeHandler can supply it later; it is asserted only
// when a transition needs it.
CMode::CMode(OMThread* thread, IModeHandler* handler)
    : OMReactive(thread)
    , mHandler(handler)
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    mChart.make(*this);
}

CMode::~CMode() = default;

namespace {
    // Without a handler the tokens only go back.
    class CNoModeHandler : public IModeHandler {
    public:
        void start(SYMI::CConfirmationTokenPtr) override {}
        void startSecuringStitches(SYMI::CConfirmationTokenPtr) override {}
        void stop(SYMI::CConfirmationTokenPtr) override {}
    };
} // namespace

// Always gives a usable reference, so without a handler the transition still completes and the
// chart changes its state, though nothing is started or stopped.
IModeHandler& CMode::handler()
{
    static CNoModeHandler none;
    ZEL_ASSERT(mHandler != nullptr);
    return mHandler != nullptr ? *mHandler : none;
}

void CMode::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

// The token is failed only if the chart does not start; otherwise it is simply released. An empty
// token is allowed.
void CMode::initialize(SYMI::CConfirmationTokenPtr token)
{
    if (!startBehavior()) {
        trace(TCSI::eTraceInfo, "CMode: startBehavior failed");
        if (token)
            token->fail();
    }
}

void CMode::enterStitchRegulatorMode(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoEnterStitchRegulatorMode(std::move(token)));
}

void CMode::testVsrSensor(SYMI::CConfirmationTokenPtr token) { post(new evASLTestVsrSensor(std::move(token))); }

void CMode::prepareModeChange(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareModeChange(std::move(token)));
}

void CMode::prepareTermination(SYMI::CConfirmationTokenPtr token)
{
    // Brings a foot mode back to modeChanging and stops the handler, since only modeChanging
    // accepts the terminate event. If the chart is already there, this event has no effect. The
    // token is copied here because the second event needs it too.
    post(new evASLDoPrepareModeChange(token));
    post(new evASLDoPrepareTerminate(std::move(token)));
}

// The callback is used only when the event is handled, so it must live until then. Once
// termination is prepared, no state answers.
void CMode::queryMode(IModeCB* callback) { post(new evASLGetMode(callback)); }

bool CMode::isModeChanging() const { return mChart->modeChanging.isActive(); }
bool CMode::isTestVsrSensorMode() const { return mChart->testVsrSensorMode.isActive(); }
bool CMode::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

} // namespace ASL

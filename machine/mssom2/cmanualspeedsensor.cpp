#include "machine/mssom2/cmanualspeedsensor.h"

#include "io/iopi/ianaloginput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/mssom2/cchangeneedlestopposition.h"
#include "machine/mssom2/cfootcontrolconnectobserver.h"
#include "machine/mssom2/cfootcontrolsensorobserver.h"
#include "machine/mssom2/cstartstopsensorobserver.h"
#include "machine/mssom2/cvfmobserver.h"
#include "machine/mssom2/mssom2trace.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace MSSOM2 {

namespace {

    constexpr const char* kFootControlConnected = "Footcontrol connected";

    bool isStopResult(std::int32_t state) { return state == MSSI::eMSSStop || state == MSSI::eMSSStopNozero; }

} // namespace

// ROOT { inactive (initial), active {
//   start (initial), waitStopConnect,
//   footControlDisconnected { runDisconnect { stop (initial), buttonPressed, moving { run (initial), waitStop },
//     kickback }, waitStop },
//   footControlConnected { waitNullpass (initial), waitConnect, runConnect {
//     runConnect_stop { idle (initial), waitKickback, sendKICKKeyCode }, runConnect_waitInactive,
//     testInactive { in (initial), waitInactive }, runConnect_moving { moving_run (initial), moving_waitStop,
//     waitStopFC, backKickStartStopRun { backKickNotPressed (initial), backKickPressed, backKickConfirmed } },
//     runConnect_kickback, buttonPressedNoFunction, runConnect_buttonPressed } } } }
struct CManualSpeedSensor::Chart : OMChart<CManualSpeedSensor, Chart> {
    using OMChart::OMChart;

    static bool is(const OMEvent& ev, std::int16_t id) { return ev.getId() == id; }

    class CManualSpeedSensor_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CManualSpeedSensor_inactive : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSStart))
                return go(chart().active);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_active : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void exitAction() override { o().stopInputs(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSStop))
                return go(chart().inactive);
            if (is(ev, toMSSStart)) {
                o().requestAbort();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_start : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().startInputs(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Disconnect))
                return go(chart().footControlDisconnected, [this] { o().request(MSSI::eMSSStop, 0); });
            if (is(ev, toMSS_FC_Connect))
                return go(chart().waitStopConnect, [this] { o().request(MSSI::eMSSStop, 0); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_waitStopConnect : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == OMNullEventId)
                return go(chart().footControlConnected);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_footControlDisconnected : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void enterDefault() override
        {
            enterState();
            if (isStopResult(o().mLastResultState))
                chart().runDisconnect.enterDefault();
            else
                chart().disconnectedWaitStop.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Connect))
                return go(chart().waitStopConnect, [this] { o().request(MSSI::eMSSStop, 0); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_footControlDisconnected_waitStop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSResultStop) || is(ev, toMSSResultStopNozero))
                return go(chart().runDisconnect);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_runDisconnect : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().mFootControlValue = static_cast<std::uint32_t>(o().getPedalMax()); }
    };

    class CManualSpeedSensor_stop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSButtonPress))
                return go(chart().buttonPressed);
            if (is(ev, toMSSKickbackButton))
                return go(chart().kickback, [this] { o().request(MSSI::eMSSKickback, 1); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_buttonPressed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        unsigned timeoutMs() const override { return o().buttonHoldMs(); }
        OMTakeResult onTimeout() override
        {
            return go(chart().moving, [this] { o().requestWithSpeed(MSSI::eMSSStartSU); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSButtonRelease))
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_moving : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSResultStop) || is(ev, toMSSResultStopNozero))
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_run : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSButtonPress))
                return go(chart().movingWaitStop, [this] { o().request(MSSI::eMSSStop, 0); });
            if (is(ev, toMSSSliderChange))
                return go(*this, [this] { o().requestChangeIfChanged(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_moving_waitStop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
    };

    class CManualSpeedSensor_kickback : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSKickbackButtonRelease))
                return go(*this, [this] { o().request(MSSI::eMSSKickback, 0); });
            if (is(ev, toMSSResultStop))
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_footControlConnected : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().startPedal(); }
        void exitAction() override { o().stopPedal(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Disconnect))
                return go(chart().footControlDisconnected, [this] { o().request(MSSI::eMSSStop, 0); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_waitNullpass : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Inactive))
                return go(chart().waitConnect);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_waitConnect : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        unsigned timeoutMs() const override { return o().mWaitInactiveMs; }
        OMTakeResult onTimeout() override { return go(chart().runConnect); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Undefined) || is(ev, toMSS_FC_Forward) || is(ev, toMSS_FC_Kickback))
                return go(chart().waitNullpass);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_runConnect : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().publishBool(PARI::MSS_FC_CONNECTED, true); }
        void exitAction() override { o().publishBool(PARI::MSS_FC_CONNECTED, false); }
    };

    class CManualSpeedSensor_runConnect_stop : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSButtonPress)) {
                if (!o().mStartKey)
                    return go(chart().buttonPressedNoFunction);
                return go(chart().runConnectButtonPressed, [this] { o().startMessageTimer(o().buttonHoldMs()); });
            }
            if (is(ev, toMSS_FC_Forward)) {
                if (o().consumeStartStopWithFC())
                    return go(chart().runConnectWaitInactive);
                return go(chart().runConnectMoving, [this] { o().requestWithSpeed(MSSI::eMSSStartFC); });
            }
            if (is(ev, toMSSStartStopWithBackKick))
                return go(chart().backKickStartStopRun);
            if (is(ev, toMSSKickbackButton))
                return go(chart().runConnectKickback, [this] { o().request(MSSI::eMSSKickback, 1); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_idle : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Kickback))
                return go(chart().waitKickback, [this] { o().startMessageTimer(kKickTimeMs); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_waitKickback : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().mKickReleased = false; }
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Inactive)) {
                o().mKickReleased = true;
                return OMTakeResult::Consumed;
            }
            if (is(ev, toTimeOut)) {
                if (o().mKickBackKeyCode == 0)
                    return go(chart().runConnectKickback, [this] { o().request(MSSI::eMSSKickback, 1); });
                if (o().mKickReleased)
                    return go(chart().idle, [this] {
                        o().sendKickKey(true);
                        o().sendKickKey(false);
                    });
                return go(chart().sendKICKKeyCode);
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_sendKICKKeyCode : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().sendKickKey(true); }
        void exitAction() override { o().sendKickKey(false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Inactive))
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_runConnect_waitInactive : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Undefined) || is(ev, toMSS_FC_Inactive))
                return go(chart().runConnectStop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_testInactive : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Inactive))
                return go(chart().runConnectStop);
            if (is(ev, toMSSKickbackButton))
                return go(chart().runConnectKickback, [this] { o().request(MSSI::eMSSKickback, 1); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_in : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == OMNullEventId) {
                if (o().mFootControlZone != eZoneInactive)
                    return go(chart().waitInactive);
                return go(chart().runConnectStop);
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_waitInactive : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Undefined) || is(ev, toMSS_FC_Forward) || is(ev, toMSS_FC_Kickback))
                return go(*this);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_runConnect_moving : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSResultStop))
                return go(chart().testInactive);
            if (is(ev, toMSSResultStopNozero))
                return go(chart().runConnectStop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_moving_run : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSButtonPress))
                return go(chart().connectedWaitStop, [this] { o().request(MSSI::eMSSStop, 0); });
            if (is(ev, toMSS_FC_Forward) || is(ev, toMSSSliderChange))
                return go(*this, [this] { o().requestChangeIfChanged(); });
            if (is(ev, toMSS_FC_Undefined) || is(ev, toMSS_FC_Kickback) || is(ev, toMSS_FC_Inactive))
                return go(chart().waitStopFC);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_moving_waitStopConnected : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { traceInfo("wait stopped"); }
        void exitAction() override { traceInfo("stopped"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSResultStopNozero))
                return go(chart().testInactive);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_waitStopFC : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().request(MSSI::eMSSStop, 0); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Forward))
                return go(chart().movingRun, [this] { o().requestChangeIfChanged(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_backKickStartStopRun : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override
        {
            traceInfo("backKickStartStopRun");
            o().mFootControlValue = static_cast<std::uint32_t>(o().getPedalMax());
            o().requestWithSpeed(MSSI::eMSSStartSU);
        }
        void exitAction() override { traceInfo("backKickStartStopRun stopped"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Forward)) {
                if (o().consumeStartStopWithFC())
                    o().request(MSSI::eMSSStop, 0);
                return OMTakeResult::Consumed;
            }
            if (is(ev, toMSSStartStopWithBackKick))
                return go(chart().connectedWaitStop, [this] { o().request(MSSI::eMSSStop, 0); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_backKickNotPressed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSS_FC_Kickback))
                return go(chart().backKickPressed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_backKickPressed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        unsigned timeoutMs() const override { return kKickTimeMs; }
        OMTakeResult onTimeout() override
        {
            if (o().mKickBackKeyCode != 0)
                return go(chart().backKickConfirmed);
            return OMTakeResult::Consumed;
        }
    };

    class CManualSpeedSensor_backKickConfirmed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().sendKickKey(true);
            o().sendKickKey(false);
        }
    };

    class CManualSpeedSensor_runConnect_kickback : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSKickbackButtonRelease) || is(ev, toMSS_FC_Inactive))
                return go(*this, [this] { o().request(MSSI::eMSSKickback, 0); });
            if (is(ev, toMSSResultStop))
                return go(chart().runConnectStop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_buttonPressedNoFunction : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().showFootControlBox(); }
        void exitAction() override { o().closeFootControlBox(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSButtonRelease))
                return go(chart().runConnectStop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CManualSpeedSensor_runConnect_buttonPressed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // A timer left running would reach the back-kick timing.
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is(ev, toMSSButtonRelease))
                return go(chart().runConnectStop);
            if (is(ev, toTimeOut))
                return go(chart().runConnectMoving, [this] {
                    o().mFootControlValue = static_cast<std::uint32_t>(o().getPedalMax());
                    o().requestWithSpeed(MSSI::eMSSStartSU);
                });
            return OMTakeResult::NotConsumed;
        }
    };

    CManualSpeedSensor_ROOT root { *this };
    CManualSpeedSensor_inactive inactive { *this, root, "inactive", OMInitial };
    CManualSpeedSensor_active active { *this, root, "active" };
    CManualSpeedSensor_start start { *this, active, "start", OMInitial };
    CManualSpeedSensor_waitStopConnect waitStopConnect { *this, active, "waitStopConnect" };
    CManualSpeedSensor_footControlDisconnected footControlDisconnected { *this, active, "footControlDisconnected" };
    CManualSpeedSensor_runDisconnect runDisconnect { *this, footControlDisconnected, "runDisconnect" };
    CManualSpeedSensor_footControlDisconnected_waitStop disconnectedWaitStop { *this, footControlDisconnected,
        "footControlDisconnected_waitStop" };
    CManualSpeedSensor_stop stop { *this, runDisconnect, "stop", OMInitial };
    CManualSpeedSensor_buttonPressed buttonPressed { *this, runDisconnect, "buttonPressed" };
    CManualSpeedSensor_moving moving { *this, runDisconnect, "moving" };
    CManualSpeedSensor_run run { *this, moving, "run", OMInitial };
    CManualSpeedSensor_moving_waitStop movingWaitStop { *this, moving, "waitStop" };
    CManualSpeedSensor_kickback kickback { *this, runDisconnect, "kickback" };
    CManualSpeedSensor_footControlConnected footControlConnected { *this, active, "footControlConnected" };
    CManualSpeedSensor_waitNullpass waitNullpass { *this, footControlConnected, "waitNullpass", OMInitial };
    CManualSpeedSensor_waitConnect waitConnect { *this, footControlConnected, "waitConnect" };
    CManualSpeedSensor_runConnect runConnect { *this, footControlConnected, "runConnect" };
    CManualSpeedSensor_runConnect_stop runConnectStop { *this, runConnect, "runConnect_stop", OMInitial };
    CManualSpeedSensor_idle idle { *this, runConnectStop, "idle", OMInitial };
    CManualSpeedSensor_waitKickback waitKickback { *this, runConnectStop, "waitKickback" };
    CManualSpeedSensor_sendKICKKeyCode sendKICKKeyCode { *this, runConnectStop, "sendKICKKeyCode" };
    CManualSpeedSensor_runConnect_waitInactive runConnectWaitInactive { *this, runConnect, "runConnect_waitInactive" };
    CManualSpeedSensor_testInactive testInactive { *this, runConnect, "testInactive" };
    CManualSpeedSensor_in in { *this, testInactive, "in", OMInitial };
    CManualSpeedSensor_waitInactive waitInactive { *this, testInactive, "waitInactive" };
    CManualSpeedSensor_runConnect_moving runConnectMoving { *this, runConnect, "runConnect_moving" };
    CManualSpeedSensor_moving_run movingRun { *this, runConnectMoving, "moving_run", OMInitial };
    CManualSpeedSensor_moving_waitStopConnected connectedWaitStop { *this, runConnectMoving, "moving_waitStop" };
    CManualSpeedSensor_waitStopFC waitStopFC { *this, runConnectMoving, "waitStopFC" };
    CManualSpeedSensor_backKickStartStopRun backKickStartStopRun { *this, runConnectMoving, "backKickStartStopRun" };
    CManualSpeedSensor_backKickNotPressed backKickNotPressed { *this, backKickStartStopRun, "backKickNotPressed",
        OMInitial };
    CManualSpeedSensor_backKickPressed backKickPressed { *this, backKickStartStopRun, "backKickPressed" };
    CManualSpeedSensor_backKickConfirmed backKickConfirmed { *this, backKickStartStopRun, "backKickConfirmed" };
    CManualSpeedSensor_runConnect_kickback runConnectKickback { *this, runConnect, "runConnect_kickback" };
    CManualSpeedSensor_buttonPressedNoFunction buttonPressedNoFunction { *this, runConnect, "buttonPressedNoFunction" };
    CManualSpeedSensor_runConnect_buttonPressed runConnectButtonPressed { *this, runConnect,
        "runConnect_buttonPressed" };
};

CManualSpeedSensor::CManualSpeedSensor(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
    listenToParameter(PARI::MSS_IGNORE_CONNECT, true);
}

CManualSpeedSensor::~CManualSpeedSensor()
{
    listenToAllParameters(false);
    stopTimer();
    mNeedleStopKey.reset();
    mBackKickKey.reset();
    mStartStopKey.reset();
    mNeedleStop.reset();
    mSlider.reset();
    mPedal.reset();
    mConnect.reset();
}

void CManualSpeedSensor::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> connect("IOPointFCConnect", &mIOPointFCConnect, false);
    sink.addSimpleAttribute(connect);
    SERI::CSimpleAttribute<std::string> pedal("IOPointFootControl", &mIOPointFootControl, false);
    sink.addSimpleAttribute(pedal);
    SERI::CSimpleAttribute<std::uint32_t> button("WaitButtonStartMs", &mWaitButtonStartMs, false);
    sink.addSimpleAttribute(button);
    SERI::CSimpleAttribute<std::uint32_t> buttonEmb("WaitButtonStartEmbMs", &mWaitButtonStartEmbMs, false);
    sink.addSimpleAttribute(buttonEmb);
    SERI::CSimpleAttribute<std::uint32_t> inactive("WaitInactiveMs", &mWaitInactiveMs, false);
    sink.addSimpleAttribute(inactive);
    SERI::CSimpleAttribute<std::uint32_t> polling("PollingRateMs", &mPollingRateMs, false);
    sink.addSimpleAttribute(polling);
    SERI::CSimpleAttribute<std::uint32_t> toggle("WaitToggleStopMs", &mWaitToggleStopMs, false);
    sink.addSimpleAttribute(toggle);
    SERI::CSimpleAttribute<std::uint32_t> kick("KickBackKeyCode", &mKickBackKeyCode, false);
    sink.addSimpleAttribute(kick);
}

void CManualSpeedSensor::readFrom(SERI::IInputStreamer& streamer)
{
    IComplexType::readFrom(streamer);
    if (streamer.isGood() && mPollingRateMs == 0) {
        trace(TCSI::eTraceError, std::string(kClassName) + ": PollingRateMs 0");
        streamer.setState(SERI::IStreamer::eBadFormat);
    }
}

bool CManualSpeedSensor::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    mCalibration = std::make_unique<PARI::CPublicParamSetPacker>(kCalibrationSet);
    const bool calibration = mCalibration->loadAndPublish();
    const bool pedal = persistence != nullptr && mPedal != nullptr && persistence->loadObject(*mPedal);
    const bool own = persistence != nullptr && persistence->loadObject(*this);
    if (!calibration)
        trace(TCSI::eTraceError, std::string("the parameter set ") + kCalibrationSet + " could not be loaded");
    if (!pedal)
        trace(TCSI::eTraceError, "MSS_FootControlSensorObserver could not be loaded");
    if (!own)
        trace(TCSI::eTraceError, "MSS_ManualSpeedSensor could not be loaded");
    const bool points = takeIOPoints();
    applyConfiguration();
    return calibration && pedal && own && points;
}

void CManualSpeedSensor::applyConfiguration()
{
    if (mConnect != nullptr)
        mConnect->setPollingRate(mPollingRateMs);
    if (mPedal != nullptr)
        mPedal->setPollingRate(mPollingRateMs);
    if (mSlider != nullptr)
        mSlider->setPollingRate(mPollingRateMs);
    if (mNeedleStop != nullptr)
        mNeedleStop->setHoldTime(mWaitToggleStopMs);
}

bool CManualSpeedSensor::takeIOPoints()
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr) {
        trace(TCSI::eTraceError, "no IO-point registry");
        return false;
    }
    // The names come from a stored object: an unknown one fails the step.
    IOPI::IDigitalInput* connect = IOPI::asDigitalInput(registry->getIOPoint(mIOPointFCConnect));
    IOPI::IAnalogInput* pedal = IOPI::asAnalogInput(registry->getIOPoint(mIOPointFootControl));
    if (connect == nullptr)
        trace(TCSI::eTraceError, "IOPointFCConnect: no digital input " + mIOPointFCConnect);
    if (pedal == nullptr)
        trace(TCSI::eTraceError, "IOPointFootControl: no analog input " + mIOPointFootControl);
    // The slider's point is the platform's own: one of another kind is a fault.
    IOPI::IIOPoint* sliderPoint = registry->getIOPoint(CStartStopSensorObserver::kSliderPoint);
    IOPI::IAnalogInput* slider = IOPI::asAnalogInput(sliderPoint);
    ZEL_ASSERT(sliderPoint == nullptr || slider != nullptr);
    if (connect != nullptr) {
        connect->startup();
        connect->enable();
    }
    setInputs(connect, pedal, slider);
    return connect != nullptr && pedal != nullptr;
}

void CManualSpeedSensor::setInputs(IOPI::IDigitalInput* connect, IOPI::IAnalogInput* pedal, IOPI::IAnalogInput* slider)
{
    mConnectInput = connect;
    mPedalInput = pedal;
    mSliderInput = slider;
    if (mConnect != nullptr)
        mConnect->setInput(connect);
    if (mPedal != nullptr)
        mPedal->setInput(pedal);
    if (mSlider != nullptr)
        mSlider->setInput(slider);
}

void CManualSpeedSensor::createObservers()
{
    OMThread* thread = OMReactive::getThread();
    mConnect = std::make_unique<CFootControlConnectObserver>(*this, thread);
    mPedal = std::make_unique<CFootControlSensorObserver>(*this, thread);
    mStartStopKey = std::make_unique<CVFMObserver>(*this, 32, 33, thread);
    mBackKickKey = std::make_unique<CVFMObserver>(*this, 103, 33, thread);
    mNeedleStopKey = std::make_unique<CVFMObserver>(*this, 30, 31, thread);
    mSlider = std::make_unique<CStartStopSensorObserver>(*this, thread);
    mNeedleStop = std::make_unique<CChangeNeedleStopPosition>(thread);
    setInputs(mConnectInput, mPedalInput, mSliderInput);
}

void CManualSpeedSensor::initialize(SYMI::CConfirmationTokenPtr token)
{
    if (mConnect != nullptr)
        mConnect->start(token);
    if (mPedal != nullptr)
        mPedal->start(token);
    if (mSlider != nullptr) {
        mSlider->setCalibration(mCalibration.get());
        mSlider->start(token);
    }
    if (!startBehavior())
        TCSI::assertFailed("cmanualspeedsensor", __LINE__);
    if (mNeedleStop != nullptr)
        mNeedleStop->startBehavior();
}

std::int32_t CManualSpeedSensor::getPedalMin() const { return mPedalInput != nullptr ? mPedalInput->getRangeMin() : 0; }
std::int32_t CManualSpeedSensor::getPedalMax() const { return mPedalInput != nullptr ? mPedalInput->getRangeMax() : 0; }
std::int32_t CManualSpeedSensor::getSliderMin() const
{
    return mSliderInput != nullptr ? mSliderInput->getRangeMin() : 0;
}
std::int32_t CManualSpeedSensor::getSliderMax() const
{
    return mSliderInput != nullptr ? mSliderInput->getRangeMax() : 100;
}

std::uint32_t CManualSpeedSensor::computeSpeedValue() const
{
    // Signed, and clamped: a positive range minimum cannot wrap.
    const std::int64_t divisor
        = std::int64_t { getPedalMax() } * getSliderMax() - std::int64_t { getPedalMin() } * getSliderMin();
    if (divisor <= 0)
        return 0;
    const std::int64_t speed = std::int64_t { mSliderValue } * mFootControlValue * 100 / divisor;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(speed, 0, 100));
}

void CManualSpeedSensor::raise(std::int16_t id)
{
    OMEvent ev(id, this);
    dispatchNow(ev);
}

void CManualSpeedSensor::request(std::int32_t state, std::uint32_t value)
{
    mSpeedValue = value;
    const std::uint32_t id = MSSI::CMsgMSSSet::CMsgMSSSetSender::send(state, value);
    if (id == 0)
        TCSI::assertFailed("cmanualspeedsensor", __LINE__);
    mLastRequest = static_cast<std::int32_t>(id);
}

void CManualSpeedSensor::requestWithSpeed(std::int32_t state) { request(state, computeSpeedValue()); }

void CManualSpeedSensor::requestChangeIfChanged()
{
    const std::uint32_t speed = computeSpeedValue();
    if (speed != mSpeedValue) {
        request(MSSI::eMSSChange, speed);
        return;
    }
    if (mLastRequest == 0)
        TCSI::assertFailed("cmanualspeedsensor", __LINE__);
}

void CManualSpeedSensor::sendKickKey(bool pressed)
{
    mKeySender.send(static_cast<std::int32_t>(mKickBackKeyCode), pressed);
}

bool CManualSpeedSensor::consumeStartStopWithFC()
{
    std::int32_t value = 0;
    if (!PARI::getIntParameterValue(PARI::MSS_START_STOP_WITH_FC, value) || value != 1)
        return false;
    mChangeRequests.sendInt(PARI::MSS_START_STOP_WITH_FC, 3);
    return true;
}

std::uint32_t CManualSpeedSensor::buttonHoldMs() const
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    return runMode == 1 || runMode == 2 ? mWaitButtonStartEmbMs : mWaitButtonStartMs;
}

void CManualSpeedSensor::startMessageTimer(std::uint32_t ms)
{
    stopTimer();
    startTimerOnce(ms);
}

void CManualSpeedSensor::publishBool(std::int32_t id, bool value)
{
    mPublisher.send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

void CManualSpeedSensor::showFootControlBox()
{
    mMessageBoxId = static_cast<std::int32_t>(mBoxShow.send(0, std::string(kFootControlConnected)));
}

void CManualSpeedSensor::closeFootControlBox() { mBoxClose.send(mMessageBoxId); }

void CManualSpeedSensor::startInputs()
{
    for (CVFMObserver* key : { mStartStopKey.get(), mBackKickKey.get(), mNeedleStopKey.get() })
        if (key != nullptr)
            key->start();
    if (mSlider != nullptr && mSliderInput != nullptr)
        mSlider->startPolling();
    if (mConnect != nullptr)
        mConnect->startPolling();
}

void CManualSpeedSensor::stopInputs()
{
    for (CVFMObserver* key : { mStartStopKey.get(), mBackKickKey.get(), mNeedleStopKey.get() })
        if (key != nullptr)
            key->stop();
    if (mSlider != nullptr)
        mSlider->stopPolling();
    if (mConnect != nullptr)
        mConnect->stopPolling();
}

void CManualSpeedSensor::startPedal()
{
    if (mPedal != nullptr)
        mPedal->startPolling();
}

void CManualSpeedSensor::stopPedal()
{
    if (mPedal == nullptr)
        return;
    mPedal->forgetZone();
    mPedal->stopPolling();
}

void CManualSpeedSensor::traceInfo(const char* text) { trace(TCSI::eTraceInfo, text); }

void CManualSpeedSensor::onConnectionChanged(bool connected)
{
    mConnectionInput = connected;
    bool ignore = false;
    if (PARI::getBoolParameterValue(PARI::MSS_IGNORE_CONNECT, ignore) && ignore) {
        raise(toMSS_FC_Connect);
        return;
    }
    if (connected) {
        raise(toMSS_FC_Connect);
        mFootControlValue = static_cast<std::uint32_t>(std::max(getPedalMin(), 0));
    } else {
        raise(toMSS_FC_Disconnect);
        mFootControlValue = static_cast<std::uint32_t>(std::max(getPedalMax(), 0));
    }
}

void CManualSpeedSensor::onPedalReading(std::uint32_t value, std::int32_t zone)
{
    mFootControlValue = value;
    mFootControlZone = zone;
    switch (zone) {
    case eZoneInactive:
        raise(toMSS_FC_Inactive);
        break;
    case eZoneBackKick:
        raise(toMSS_FC_Kickback);
        break;
    case eZoneForward:
        raise(toMSS_FC_Forward);
        break;
    default:
        raise(toMSS_FC_Undefined);
        break;
    }
}

void CManualSpeedSensor::onSliderChanged(std::uint32_t value)
{
    mSliderValue = value;
    raise(toMSSSliderChange);
}

void CManualSpeedSensor::onVirtualFunction(std::uint16_t functionCode)
{
    bool startButton = true;
    PARI::getBoolParameterValue(PARI::ZEL_ENABLE_START_BUTTON, startButton);
    switch (functionCode) {
    case 30:
        raise(toMSSKickbackButton);
        if (mNeedleStop != nullptr)
            mNeedleStop->raise(CChangeNeedleStopPosition::toButtonPressed);
        raise(toMSSKickbackButtonRelease);
        break;
    case 31:
        if (mNeedleStop != nullptr)
            mNeedleStop->raise(CChangeNeedleStopPosition::toButtonReleased);
        break;
    case 32:
        if (startButton)
            raise(toMSSButtonPress);
        break;
    case 33:
        if (startButton)
            raise(toMSSButtonRelease);
        break;
    case 103:
        raise(toMSSStartStopWithBackKick);
        break;
    default:
        break;
    }
}

void CManualSpeedSensor::onMessage(const MSSI::CMsgMSSResult& message)
{
    // An answer outside the states' table comes from outside: refused.
    if (message.mState < MSSI::eMSSAbort || message.mState > MSSI::eMSSEnableStart) {
        trace(TCSI::eTraceError, "CMsgMSSResult State=" + std::to_string(message.mState) + " is no state: ignored");
        return;
    }
    if (message.mId <= mLastRequest) {
        mLastResultState = message.mState;
        switch (message.mState) {
        case MSSI::eMSSStop:
            raise(toMSSResultStop);
            break;
        case MSSI::eMSSStartFC:
        case MSSI::eMSSStartSU:
            raise(toMSSResultStart);
            break;
        case MSSI::eMSSAbort:
            raise(toMSSResultAbort);
            break;
        case MSSI::eMSSStopNozero:
            raise(toMSSResultStopNozero);
            break;
        default:
            break;
        }
    }
    switch (message.mState) {
    case MSSI::eMSSActivate:
        raise(toMSSStart);
        break;
    case MSSI::eMSSActivateUB:
        mStartKey = true;
        raise(toMSSStart);
        break;
    case MSSI::eMSSDeactivate:
        mStartKey = false;
        raise(toMSSStop);
        break;
    default:
        break;
    }
}

void CManualSpeedSensor::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr& requested = message.getParameter();
    if (!requested || requested->getId() != PARI::MSS_IGNORE_CONNECT || !requested.hasValue())
        return;
    // The request may come from outside: only a flag is taken.
    const PARI::CVariant* value = requested->getValue(PARI::LAYER_TEMP);
    if (value == nullptr || !value->isBool()) {
        trace(TCSI::eTraceError, "MSS_IGNORE_CONNECT without a flag ignored");
        return;
    }
    const bool ignore = value->getBool();
    if (ignore) {
        traceInfo("ignoring FC_CONNECT signal");
        raise(toMSS_FC_Connect);
    } else {
        traceInfo("stop ignoring FC_CONNECT signal");
        if (!mConnectionInput)
            raise(toMSS_FC_Disconnect);
    }
    mPublisher.send(requested);
}

void CManualSpeedSensor::onMessage(const MSGI::CMsgTimer&) { raise(toTimeOut); }

const char* CManualSpeedSensor::getActiveState() const
{
    const char* name = "";
    // Outer states first, so that the innermost active one wins.
    const Chart& c = *mChart;
    auto visit = [&name](const auto& state) {
        if (state.isActive())
            name = state.mName;
    };
    visit(c.inactive);
    visit(c.active);
    visit(c.start);
    visit(c.waitStopConnect);
    visit(c.footControlDisconnected);
    visit(c.runDisconnect);
    visit(c.disconnectedWaitStop);
    visit(c.stop);
    visit(c.buttonPressed);
    visit(c.moving);
    visit(c.run);
    visit(c.movingWaitStop);
    visit(c.kickback);
    visit(c.footControlConnected);
    visit(c.waitNullpass);
    visit(c.waitConnect);
    visit(c.runConnect);
    visit(c.runConnectStop);
    visit(c.idle);
    visit(c.waitKickback);
    visit(c.sendKICKKeyCode);
    visit(c.runConnectWaitInactive);
    visit(c.testInactive);
    visit(c.in);
    visit(c.waitInactive);
    visit(c.runConnectMoving);
    visit(c.movingRun);
    visit(c.connectedWaitStop);
    visit(c.waitStopFC);
    visit(c.backKickStartStopRun);
    visit(c.backKickNotPressed);
    visit(c.backKickPressed);
    visit(c.backKickConfirmed);
    visit(c.runConnectKickback);
    visit(c.buttonPressedNoFunction);
    visit(c.runConnectButtonPressed);
    return name;
}

} // namespace MSSOM2

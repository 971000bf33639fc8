/*
 * Drives a stitch-regulator foot over a UART: it finds the foot by polling, initialises it, sews
 * or tests the sensor with it and updates its software. Callbacks, timer ticks and messages become
 * events for the chart, whose transitions call back into CASL to put commands on runner A; the
 * results return as events again. Flags for sewing use, service use, update mode and a pending
 * mode change link the chart with the system-mode calls. makeServiceParts, if used, comes before
 * readConfiguration and initialize, and resolveRelations before the first enterRunMode.
 */
#include "asl/asl/casl.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/asltracedstate.h"
#include "asl/asl/ccommand.h"
#include "asl/asl/cdownload.h"
#include "asl/asl/cfillbuffer.h"
#include "asl/asl/cgetchassisnumber.h"
#include "asl/asl/cgetled.h"
#include "asl/asl/cgetmode.h"
#include "asl/asl/cgetpagesize.h"
#include "asl/asl/cgetproductiondate.h"
#include "asl/asl/cgetresolution.h"
#include "asl/asl/cgetserialnumber.h"
#include "asl/asl/cgetserviceinfo.h"
#include "asl/asl/cgetsensordata.h"
#include "asl/asl/cgetsurfacequality.h"
#include "asl/asl/cgetversion.h"
#include "asl/asl/cgetxydata.h"
#include "asl/asl/cinitvsrfoot.h"
#include "asl/asl/cmode.h"
#include "asl/asl/cpagewrite.h"
#include "asl/asl/cpositionnotification.h"
#include "asl/asl/creadprogrammmemory.h"
#include "asl/asl/csetaddress.h"
#include "asl/asl/csetled.h"
#include "asl/asl/csewwithvsr.h"
#include "asl/asl/cstartapplication.h"
#include "asl/asl/cstartbootloadermode.h"
#include "asl/asl/cstartmeasurement.h"
#include "asl/asl/cstopmeasurement.h"
#include "asl/asl/ctestvsrsensor.h"
#include "asl/asl/ivsrdownload.h"
#include "asl/asl/ivsrsensordata.h"
#include "asl/asl/ivsrsensortest.h"
#include "asl/asl/ivsrsewing.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace ASL {

namespace {

    // Sub modes of the system by id.
    constexpr std::int32_t kSubModeFreeHand = 5;
    constexpr std::int32_t kSubModeVsrSewing = 6;
    constexpr std::int32_t kSubModeSensorVsr = 50;
    // Entering this sub mode or the next one releases the foot's UART; enterRunMode then returns
    // without touching the run mode or the use flags.
    constexpr std::int32_t kSubModeCalibrateThreadTension = 127;
    constexpr std::int32_t kSubModeDifferenceWeight = 128;
    // Counts as sewing use only together with kRunModeSetup; under another run mode enterRunMode
    // leaves both use flags false for it.
    constexpr std::int32_t kSubModeSettingsSewing = 166;
    constexpr std::int32_t kRunModeService = 2;
    constexpr std::int32_t kRunModeSetup = 3;

} // namespace

// ROOT { waitStart (initial),
//        working { checkAvailability (1000 ms) { applicationIsNotStarted (initial), checkAction,
//                      applicationIsStarted { applicationIsStarted_idle (200 ms, initial), checkingAvailability,
//                          vsrSewingRequested },
//                      pass-through helper states } (initial),
//                  initializing { gettingInfo (initial) },
//                  sewingWithVsr { running (initial), stopping },
//                  testingVSRSensor { testingVSRSensor_running (initial), testingVSRSensor_stopping },
//                  ForceUpdate { requestUpdateMode (initial), updating, failed },
//                  UpdatMode (1000 ms) { state_188 (initial), state_187, init, idle, downloadingUpdateVSRSoftware },
//                  updateSuccessful, updateFailed, startMode, startMode2 },
//        terminationPrepared }
struct CASL::Chart : OMChart<CASL, Chart> {
    using OMChart::OMChart;

    // Casts without a check, so call it only once the id has matched evASLModeIs. The value 'a' is
    // the running application; the states that test it answer another value with a new
    // initialisation.
    static char modeOf(OMEvent& ev) { return static_cast<evASLModeIs&>(ev).mode; }
    // The framework's null event, which a state receives once it has been entered; it stands for a
    // transition without a trigger.
    static bool isCompletion(OMEvent& ev) { return ev.getId() == OMNullEventId; }

    class CASL_ROOT : public Root {
    public:
        using Root::Root;
    };

    using TracedLeaf = CTracedState<Leaf>;
    using TracedComposite = CTracedState<Composite>;

    // Left at once for its target by a completion transition.
    class CASL_helper : public Leaf {
    public:
        // The target comes as a function and not as a reference, because helpers are declared
        // before some of their targets: startSensorTest is constructed earlier than
        // testingVSRSensor.
        CASL_helper(Chart& c, OMState& parent, Later target)
            : Leaf(c, parent)
            , mTarget(target)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The work was done in the action of the transition that led here, so this second step
            // only moves on.
            if (isCompletion(ev))
                return go(mTarget(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        Later mTarget;
    };

    class CASL_waitStart : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The one event that counts here. Anything else goes unconsumed, so a foot that was
            // never activated gets no UART traffic.
            if (ev.getId() == evASLDoCalibrate::kId)
                return go(chart().working);
            return OMTakeResult::NotConsumed;
        }
    };

    class CASL_working : public TracedComposite {
    public:
        using TracedComposite::TracedComposite;
        // The UART comes up on the default entry.
        void enterDefault() override
        {
            // The UART must be set up before checkAvailability starts its timer, since a tick may
            // send a mode query through it. Transitions between states inside working do not pass
            // here and leave the UART as it is.
            enterState();
            o().bringUpUart();
            chart().checkAvailability.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // Fallback for a start that no inner state took, for instance during initializing: the
            // requester gets its result at once and nothing is sewn. Without it the requester
            // would wait for an answer that does not come.
            case evASLStartSewing::kId:
                o().sendSewResult();
                return OMTakeResult::Consumed;
            case evASLDoPrepareTerminate::kId: {
                // The captured copy holds its own reference, so the token is still valid inside
                // the action whatever becomes of the event.
                SYMI::CConfirmationTokenPtr token = static_cast<evASLDoPrepareTerminate&>(ev).token;
                return go(chart().terminationPrepared, [this, token] { o().terminateParts(token); });
            }
            case evASLDoStop::kId:
                return go(chart().waitStart);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_checkAvailability : public Composite {
    public:
        using Composite::Composite;
        // Only the default entry polls every second; a return to
        // applicationIsStarted passes by.
        void enterDefault() override
        {
            enterState();
            o().startPolling(kAvailabilityPeriodMs);
            chart().applicationIsNotStarted.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // Reaches this level from every inner state, as none of them handles it. Without the
            // forced flag it is left alone, because an ordinary update is decided in initializing.
            case evASLDownloadIsNecessary::kId:
                if (o().mUpdateForced)
                    return go(chart().forceUpdate);
                return OMTakeResult::NotConsumed;
            // Some answer came, so a foot is there; initialisation finds out the rest, whichever
            // mode was reported. checkingAvailability and vsrSewingRequested handle this event
            // themselves, so it does not get here from them.
            case evASLModeIs::kId:
                return go(chart().initializing, [this] {
                    o().runInit();
                    o().stopPolling();
                });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_applicationIsNotStarted : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // These requests need a running foot, so the user is told to check it and the request
            // ends here; it is not kept for later.
            case evASLTestVsrSensor::kId:
            case evASLDoEnterStitchRegulatorMode::kId:
            case evASLStartVSRTest::kId:
                o().showCheckFoot();
                return OMTakeResult::Consumed;
            // Also answers the requester, since this case hides the one in working that would have
            // done so.
            case evASLStartSewing::kId:
                o().sendSewResult();
                o().showCheckFoot();
                return OMTakeResult::Consumed;
            // No answer means no foot. The lock taken by isFootConnected is given back, and
            // polling goes on so that a foot attached later is found.
            case evASLCommandTimeout::kId:
                if (o().mDevice != nullptr)
                    o().mDevice->unlock();
                o().setFootAvailable(false);
                return OMTakeResult::Consumed;
            // One query for each tick, and only if the device could be locked.
            case evASLTimeElapsed::kId:
                if (o().isFootConnected())
                    o().runGetMode();
                return OMTakeResult::Consumed;
            // A reported failure is not treated like a time-out: initialisation is tried, just as
            // after a mode answer.
            case evASLCommandFailed::kId:
                return go(chart().initializing, [this] {
                    o().runInit();
                    o().stopPolling();
                });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Waits after the remove-foot message. Confirming the box starts the search again; declining
    // it posts evASLDownloadFailed, which is not handled here, so the chart stays.
    class CASL_checkAction : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The target is a sibling inside checkAvailability, so the default entry that normally
            // starts the timer does not run. The timer has been off since initialisation began and
            // has to be started here.
            if (ev.getId() == evASLdoStartDownload::kId)
                return go(chart().applicationIsNotStarted, [this] { o().startPolling(kAvailabilityPeriodMs); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CASL_applicationIsStarted_idle : public Leaf {
    public:
        using Leaf::Leaf;
        // Runs at the shorter idle period. The timer belongs to this state alone: leaving it stops
        // the ticks, so no second mode query starts while one is still being answered.
        void entryAction() override { o().startPolling(kIdlePeriodMs); }
        void exitAction() override { o().stopPolling(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLTestVsrSensor::kId: {
                SYMI::CConfirmationTokenPtr token = static_cast<evASLTestVsrSensor&>(ev).token;
                // A missing sensor test counts as done, which leads through testingVSRSensor
                // straight back to applicationIsStarted.
                return go(chart().startSensorTest, [this, token] {
                    o().mParameterHandler.start(token);
                    o().runPart(o().mParts.sensorTest, true);
                });
            }
            case evASLStartSewing::kId: {
                const bool switchOff = static_cast<evASLStartSewing&>(ev).switchOffEnabled;
                // The switch-off setting goes to the sensor data before the command is queued, so
                // that the command finds it in place. Mode changes stay locked until sewingWithVsr
                // is left.
                return go(chart().startSewing, [this, switchOff] {
                    o().startSewing(switchOff);
                    o().runSewing();
                    o().lockModeChanges();
                });
            }
            case evASLTimeElapsed::kId:
                return go(chart().checkingAvailability, [this] {
                    if (o().isFootConnected())
                        o().runGetMode();
                });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_checkingAvailability : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // Decides whether the foot seen earlier is still usable. With 'a' it is, and the mode
            // object is asked which use applies; its answer comes back through
            // modeIsStitchRegulator or modeIsSensorTest.
            case evASLModeIs::kId:
                if (modeOf(ev) == 'a')
                    return go(chart().applicationIsStarted_idle, [this] { o().mMode->queryMode(&o()); });
                return go(chart().checkAvailability0, [this] { o().runInit(); });
            // Time-out, failure and a foreign mode all lead to a new initialisation through their
            // own helper states.
            case evASLCommandTimeout::kId:
                return go(chart().checkAvailability2, [this] { o().runInit(); });
            case evASLCommandFailed::kId:
                return go(chart().checkAvailability1, [this] { o().runInit(); });
            // The mode query is still running, so sewing cannot begin yet. The setting is stored
            // and the start waits in vsrSewingRequested for the answer.
            case evASLStartSewing::kId: {
                const bool switchOff = static_cast<evASLStartSewing&>(ev).switchOffEnabled;
                return go(chart().vsrSewingRequested, [this, switchOff] { o().startSewing(switchOff); });
            }
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Holds a start that arrived in the middle of a mode query. Each way out either begins sewing
    // or sends the sew result, so the requester is not left without an answer.
    class CASL_vsrSewingRequested : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLModeIs::kId:
                if (modeOf(ev) == 'a')
                    return go(chart().startSewing1, [this] {
                        o().runSewing();
                        o().lockModeChanges();
                    });
                // The foot is not running its application, so the start is answered without sewing
                // and the foot is initialised anew.
                return go(chart().checkAvailability3, [this] {
                    info("sewing was started, but VSR-foot is in Bootloadermode.");
                    o().sendSewResult();
                    o().runInit();
                });
            case evASLCommandTimeout::kId:
                return go(chart().checkAvailability5, [this] {
                    o().sendSewResult();
                    o().runInit();
                });
            case evASLCommandFailed::kId:
                return go(chart().checkAvailability4, [this] {
                    o().sendSewResult();
                    o().runInit();
                });
            // The user let go before the foot answered. The start is answered, and since the query
            // is still open the chart goes back to wait for it.
            case evASLStopSewing::kId:
                return go(chart().checkingAvailability, [this] { o().sendSewResult(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_initializing : public TracedComposite {
    public:
        using TracedComposite::TracedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // Initialisation succeeded. The state re-enters itself and now waits for the service
            // information; a missing part reports done at once, which leads straight on.
            case evASLApplicationStarted::kId:
                return go(*this, [this] {
                    o().setFootAvailable(true);
                    o().runPart(o().mParts.serviceInfo, true);
                });
            // Ends the service information step. Clearing the flag here keeps a later update from
            // taking the system for being in update mode already.
            case evASLCommandDone::kId:
                return go(chart().applicationIsStarted, [this] {
                    o().mUpdateModeFlag = false;
                    // Seen from outside: the foot takes requests from here on.
                    info("CASL: the foot's service information is read");
                });
            // The target's default entry starts the slow polling again.
            case evASLCommandFailed::kId:
                return go(chart().checkAvailability, [this] { o().setFootAvailable(false); });
            // mDirectUpdateAllowed is false after a failed update and true again once the foot was
            // seen as absent. So a foot whose update failed is first reported for removal, instead
            // of running into the same update over and over.
            case evASLDownloadIsNecessary::kId:
                if (o().mDirectUpdateAllowed)
                    return go(chart().updatMode, [this] { o().setFootAvailable(true); });
                return go(chart().checkAction, [this] { o().showRemoveFoot(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_sewingWithVsr : public TracedComposite {
    public:
        using TracedComposite::TracedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // All three endings are treated alike: the result goes out and the lock taken at the
            // start is released. A missing sewing part also ends here, as runPart posts a failure
            // for it.
            case evASLCommandDone::kId:
            case evASLCommandFailed::kId:
            case evASLCommandTimeout::kId:
                return go(chart().applicationIsStarted, [this] {
                    o().sendSewResult();
                    o().unlockModeChanges();
                });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_running : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Only asks the sewing to stop. The chart stays in stopping until the command itself
            // reports its end, and only then is the sew result sent.
            if (ev.getId() == evASLStopSewing::kId)
                return go(chart().stopping, [this] { o().stopSewingWithVsr(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CASL_testingVSRSensor : public TracedComposite {
    public:
        using TracedComposite::TracedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // A failed test may come from the foot itself, so the user is asked to check it; a
            // completed one returns silently.
            case evASLCommandFailed::kId:
                return go(chart().applicationIsStarted, [this] { o().showCheckFoot(); });
            case evASLCommandDone::kId:
                return go(chart().applicationIsStarted);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_testingVSRSensor_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // The token goes on to the sensor test, which then holds a reference while it is
            // stopping; the chart waits in testingVSRSensor_stopping for its final result.
            case evASLDoPrepareModeChange::kId: {
                SYMI::CConfirmationTokenPtr token = static_cast<evASLDoPrepareModeChange&>(ev).token;
                return go(chart().testingVSRSensor_stopping, [this, token] {
                    info("stopTestVsrSensor");
                    if (o().mParts.sensorTest != nullptr)
                        o().mParts.sensorTest->stop(token);
                });
            }
            // Repeats the test inside the running command, so the state does not change.
            case evASLStartVSRTest::kId:
                if (o().mParts.sensorTest != nullptr)
                    o().mParts.sensorTest->startAgain();
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // The update asked for by message: enter the update sub mode, load, and report the outcome.
    // Both endings are handled here, so the inner states just need to post them.
    class CASL_ForceUpdate : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLDownloadFailed::kId:
                return go(chart().updateFailed);
            case evASLCommandDone::kId:
                return go(chart().updateSuccessful);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_requestUpdateMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // Mode queries would share the UART with the download, so the timer stops before the
            // update mode is requested.
            o().stopPolling();
            o().requestUpdateMode();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Comes from the mode-changed message once the system is really in the update sub
            // mode.
            if (ev.getId() == evASLdoStartDownload::kId)
                return go(chart().updating);
            return OMTakeResult::NotConsumed;
        }
    };

    class CASL_updating : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().runDownload(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandTimeout::kId:
            case evASLCommandFailed::kId:
                return go(chart().failed);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Turns a failure or time-out of the command into evASLDownloadFailed, which the enclosing
    // state answers with updateFailed.
    class CASL_failed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().post(new evASLDownloadFailed()); }
    };

    class CASL_UpdatMode : public TracedComposite {
    public:
        using TracedComposite::TracedComposite;
        void enterDefault() override
        {
            enterState();
            o().startPolling(kAvailabilityPeriodMs);
            chart().state_188.enterDefault();
        }
        // Whichever way the update ends, a mode change is no longer awaited; a late message must
        // not be taken for the answer to an old request.
        void exitAction() override { o().mModeChangePending = false; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLDownloadFailed::kId:
                // From now on the foot has to be seen as absent before another direct update may
                // start.
                return go(chart().updateFailed, [this] { o().mDirectUpdateAllowed = false; });
            case evASLCommandDone::kId:
                return go(chart().updateSuccessful);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Waits until the system may be switched to the update sub mode. If it is there already,
    // initialisation starts at once; if the foot is in use, the mode is requested at once;
    // otherwise evASLDoStart has to come first.
    class CASL_state_188 : public Leaf {
    public:
        using Leaf::Leaf;
        void exitAction() override { o().stopPolling(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CASL& a = o();
            switch (ev.getId()) {
            // Checked once, on entry. The update-mode flag comes first, because with it set a
            // second mode request would be pointless.
            case OMNullEventId:
                if (a.mUpdateModeFlag)
                    return go(chart().init, [&a] { a.runInit(); });
                if (a.mFootInUse)
                    return go(chart().state_187, [&a] {
                        if (a.mSewingUse || a.mServiceUse)
                            a.requestUpdateMode();
                    });
                return OMTakeResult::NotConsumed;
            // start() posts this when the system has entered its mode. Without sewing or service
            // use there is no reason to switch, and the chart keeps waiting.
            case evASLDoStart::kId:
                if (a.mSewingUse || a.mServiceUse)
                    return go(chart().state_187, [&a] { a.requestUpdateMode(); });
                return OMTakeResult::NotConsumed;
            // In service the answer of the foot is itself the signal to begin, so the event is
            // posted from here. In other uses the answer is just swallowed.
            case evASLModeIs::kId:
                if (a.mServiceUse && a.mRunMode == kRunModeService)
                    a.post(new evASLDoStart());
                return OMTakeResult::Consumed;
            case evASLTimeElapsed::kId:
                if (a.isFootConnected())
                    a.runGetMode();
                return OMTakeResult::Consumed;
            // The foot is gone or does not answer; idle turns this into a failed update.
            case evASLCommandTimeout::kId:
            case evASLCommandFailed::kId:
                return go(chart().updateIdle);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_state_187 : public Leaf {
    public:
        using Leaf::Leaf;
        // Initialises again before loading, because the check made in init decides whether a
        // download is still needed.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLdoStartDownload::kId)
                return go(chart().init, [this] { o().runInit(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CASL_init : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CASL& a = o();
            switch (ev.getId()) {
            case evASLDownloadIsNecessary::kId:
                return go(chart().downloadingUpdateVSRSoftware, [&a] { a.runDownload(); });
            // The foot runs its application and needs no update. Unless one was forced, a posted
            // evASLCommandDone stands in for the download and leads to updateSuccessful.
            case evASLApplicationStarted::kId:
                if (a.mUpdateForced)
                    return go(chart().downloadingUpdateVSRSoftware, [&a] { a.runDownload(); });
                return go(chart().downloadingUpdateVSRSoftware, [&a] { a.post(new evASLCommandDone()); });
            // A foot that fails only at its resolution can still be loaded, so the download is
            // tried as a repair. Other failures end the attempt.
            case evASLCommandFailed::kId:
                if (a.mInit->isResolutionFailed())
                    return go(chart().downloadingUpdateVSRSoftware, [&a] { a.runDownload(); });
                return go(chart().updateIdle);
            case evASLCommandTimeout::kId:
                return go(chart().updateIdle);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_idle : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        void entryAction() override
        {
            // The base action writes the trace text; overriding it without this call would lose
            // the text.
            TracedLeaf::entryAction();
            o().post(new evASLDownloadFailed());
        }
    };

    class CASL_downloadingUpdateVSRSoftware : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandFailed::kId:
                // The user's answer comes as evASLDownloadFailed or evASLdoStartDownload.
                o().showUpdateFailed();
                return OMTakeResult::Consumed;
            // Unlike a failure, a time-out does not ask the user: the attempt ends at once.
            case evASLCommandTimeout::kId:
                o().post(new evASLDownloadFailed());
                return OMTakeResult::Consumed;
            // The user chose to try again. The forced flag is dropped, so this time the download
            // runs only if initialisation finds it necessary or the resolution fails.
            case evASLdoStartDownload::kId:
                return go(chart().init, [this] {
                    o().runInit();
                    o().mUpdateForced = false;
                });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CASL_updateSuccessful : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().ASLI::CMsgASLUpdateSuccessful::CMsgASLUpdateSuccessfulSender::send(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!isCompletion(ev))
                return OMTakeResult::NotConsumed;
            // With the flag set the system is still in the update sub mode and has to leave it
            // first. Without it the foot can be initialised right away.
            if (o().mUpdateModeFlag)
                return go(chart().startMode);
            return go(chart().initializing, [this] { o().runInit(); });
        }
    };

    class CASL_updateFailed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().ASLI::CMsgASLUpdateFailed::CMsgASLUpdateFailedSender::send(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!isCompletion(ev))
                return OMTakeResult::NotConsumed;
            // Same choice as after a success, but the way ends in checkAvailability, because after
            // a failure it is open whether the foot answers at all.
            if (o().mUpdateModeFlag)
                return go(chart().startMode2);
            return go(chart().checkAvailability);
        }
    };

    class CASL_startMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // Asks for the previous system mode. The flag is cleared next, since updateSuccessful
            // has already used it to come here.
            o().leaveUpdateMode();
            o().mUpdateModeFlag = false;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLSystemModeChanged::kId)
                return go(chart().initializing, [this] {
                    // The message sent by leaveUpdateMode also lifted the mode lock, so only the
                    // own record is corrected. If it stayed true, the next sewing would skip its
                    // lock and modes could change while the machine sews.
                    o().mModeLocked = false;
                    o().runInit();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CASL_startMode2 : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // Like startMode, but after a failure: the lock record is corrected on entry and the
            // search for the foot starts over.
            o().leaveUpdateMode();
            o().mModeLocked = false;
            o().mUpdateModeFlag = false;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLSystemModeChanged::kId)
                return go(chart().checkAvailability);
            return OMTakeResult::NotConsumed;
        }
    };

    class CASL_plain : public Leaf {
    public:
        using Leaf::Leaf;
    };

    // The members are constructed in this order and each state is given its parent, so a parent
    // stands before its children. Keep that when adding a state.
    CASL_ROOT root { *this };
    CASL_waitStart waitStart { *this, root, "CASL is waitStart(ing)", OMInitial };
    CASL_working working { *this, root, "CASL is working" };
    CASL_checkAvailability checkAvailability { *this, working, OMInitial };
    CASL_applicationIsNotStarted applicationIsNotStarted { *this, checkAvailability, "applicationIsNotStarted",
        OMInitial };
    CASL_checkAction checkAction { *this, checkAvailability };
    TracedComposite applicationIsStarted { *this, checkAvailability, "applicationIsStarted" };
    CASL_applicationIsStarted_idle applicationIsStarted_idle { *this, applicationIsStarted, OMInitial };
    CASL_checkingAvailability checkingAvailability { *this, applicationIsStarted };
    CASL_vsrSewingRequested vsrSewingRequested { *this, applicationIsStarted, "vsrSewingRequested" };
    // The helpers from here to checkAvailability5 are passed through within one step and are not
    // reported by getActiveState.
    CASL_helper startSensorTest { *this, applicationIsStarted, later<&Chart::testingVSRSensor> };
    CASL_helper startSewing { *this, applicationIsStarted, later<&Chart::sewingWithVsr> };
    CASL_helper startSewing1 { *this, applicationIsStarted, later<&Chart::sewingWithVsr> };
    CASL_helper checkAvailability0 { *this, applicationIsStarted, later<&Chart::initializing> };
    CASL_helper checkAvailability1 { *this, applicationIsStarted, later<&Chart::initializing> };
    CASL_helper checkAvailability2 { *this, applicationIsStarted, later<&Chart::initializing> };
    CASL_helper checkAvailability3 { *this, applicationIsStarted, later<&Chart::initializing> };
    CASL_helper checkAvailability4 { *this, applicationIsStarted, later<&Chart::initializing> };
    CASL_helper checkAvailability5 { *this, applicationIsStarted, later<&Chart::initializing> };
    CASL_initializing initializing { *this, working, "initializing" };
    TracedLeaf gettingInfo { *this, initializing, "gettingInfo", OMInitial };
    CASL_sewingWithVsr sewingWithVsr { *this, working, "sewingWithVsr" };
    CASL_running running { *this, sewingWithVsr, "running", OMInitial };
    CASL_plain stopping { *this, sewingWithVsr };
    CASL_testingVSRSensor testingVSRSensor { *this, working, "testingVSRSensor" };
    CASL_testingVSRSensor_running testingVSRSensor_running { *this, testingVSRSensor, OMInitial };
    CASL_plain testingVSRSensor_stopping { *this, testingVSRSensor };
    CASL_ForceUpdate forceUpdate { *this, working };
    CASL_requestUpdateMode requestUpdateMode { *this, forceUpdate, OMInitial };
    CASL_updating updating { *this, forceUpdate };
    CASL_failed failed { *this, forceUpdate };
    CASL_UpdatMode updatMode { *this, working, "UpdatMode" };
    CASL_state_188 state_188 { *this, updatMode, OMInitial };
    CASL_state_187 state_187 { *this, updatMode };
    CASL_init init { *this, updatMode, "CASL UpdatMode init" };
    CASL_idle updateIdle { *this, updatMode, "CASL UpdatMode idle" };
    CASL_downloadingUpdateVSRSoftware downloadingUpdateVSRSoftware { *this, updatMode,
        "CASL UpdatMode downloadingUpdateVSRSoftware" };
    CASL_updateSuccessful updateSuccessful { *this, working };
    CASL_updateFailed updateFailed { *this, working };
    CASL_startMode startMode { *this, working };
    CASL_startMode2 startMode2 { *this, working };
    // Handles no event, so after the termination request the chart takes no more work.
    CASL_plain terminationPrepared { *this, root };
};

// Builds the reader and writer first, as all commands share them, then the single commands, and
// last the parts made from those commands. Runner A executes what CASL starts itself; runner B is
// given to the parts for their steps, so that a part's steps do not use the runner that is
// executing the part.
CASL::CASL(OMThread* thread, CMode* mode, const SParts& parts)
    : OMReactive(thread)
    , mMode(mode)
    , mParts(parts)
    , mRunnerA(std::make_unique<CCommandRunner>(thread))
    , mRunnerB(std::make_unique<CCommandRunner>(thread))
{
    IOPI::initUartSettings(mSettings);
    mReader = std::make_unique<CVSRReader>(thread, &mConfigurations);
    mWriter = std::make_unique<CVSRWriter>(thread);
    mDeviceCB = std::make_unique<CUartDeviceCB>(mReader.get(), mWriter.get());
    CVSRReader* r = mReader.get();
    CVSRWriter* w = mWriter.get();
    mStartApplication = std::make_unique<CStartApplication>(r, w);
    // The slot numbers matter: later code casts mSingles entries to a fixed type without a check.
    // Slot 0 must stay CStartMeasurement and slot 13 CStartBootloaderMode, for instance; moving
    // one means changing the casts too.
    mSingles[0] = std::make_unique<CStartMeasurement>(r, w);
    mGetMode = std::make_unique<CGetMode>(r, w);
    mStopMeasurement = std::make_unique<CStopMeasurement>(thread, r, w);
    mGetVersion = std::make_unique<CGetVersion>(r, w, &mVersions);
    mSingles[1] = std::make_unique<CGetPageSize>(r, w);
    mSingles[2] = std::make_unique<CCommand>(r, w);
    mResolutionX = std::make_unique<CGetResolutionX>(r, w, &mVersions);
    mResolutionY = std::make_unique<CGetResolutionY>(r, w, &mVersions);
    mSingles[3] = std::make_unique<CGetSurfaceQuality>(r, w);
    mSingles[4] = std::make_unique<CGetXYData>(r, w);
    mSingles[5] = std::make_unique<CReadProgrammMemory>(r, w);
    mSingles[6] = std::make_unique<CPageWrite>(r, w);
    mSingles[7] = std::make_unique<CSetLed>(r, w);
    mSingles[8] = std::make_unique<CGetLed>(r, w);
    mSingles[9] = std::make_unique<CGetSerialNumber>(r, w, &mVersions);
    mSingles[10] = std::make_unique<CGetProductionDate>(r, w, &mVersions);
    mSingles[11] = std::make_unique<CGetChassisNumber>(r, w, &mVersions);
    mSingles[12] = std::make_unique<CSetAddress>(r, w);
    mSingles[13] = std::make_unique<CStartBootloaderMode>(r, w);
    // Sewing is built here only if it is wanted and neither part was passed in. Parts passed in
    // stay with their owner; mParts holds plain pointers in both cases.
    if (mParts.withSewing && mParts.sewing == nullptr && mParts.sensorData == nullptr) {
        mSensorData = std::make_unique<CGetSensorData>(r, w);
        mSensorData->setConfigurations(&mConfigurations);
        mSensorData->setVersions(&mVersions);
        mSewing = std::make_unique<CSewWithVsr>(thread, r, w,
            CSewWithVsr::SSteps { mRunnerB.get(), mSensorData.get(), static_cast<CStartMeasurement*>(mSingles[0].get()),
                mStopMeasurement.get() });
        mConfigurations.attachSensorDataConfiguration(mSensorData.get());
        mConfigurations.attachSewConfiguration(mSewing.get());
        mParts.sensorData = mSensorData.get();
        mParts.sewing = mSewing.get();
    }
    // Read after the block above, so it is either the part passed in or the one just built, and
    // null if there is no sensor data.
    IPositionNotificationCB* positions = mParts.sensorData;
    mPositions[0] = std::make_unique<CPositionNotification>(positions, 0, "ASL_NeedlePositionUp");
    mPositions[1] = std::make_unique<CPositionNotification>(positions, 1, "ASL_NeedlePositionUpFabric");
    mPositions[2] = std::make_unique<CPositionNotification>(positions, 2, "ASL_NeedlePositionDown");
    mInit = std::make_unique<CInitVsrFoot>(thread, r, w,
        CInitVsrFoot::SSteps { mRunnerB.get(), mGetVersion.get(), mGetMode.get(), mResolutionX.get(),
            mResolutionY.get(), mStartApplication.get() });
    mInit->setVersions(&mVersions);
    // May still be null at this point; makeServiceParts sets it again once the download exists.
    mInit->setUpdateCheck(mParts.download);
    mConfigurations.attachResolutionX(mResolutionX.get());
    mConfigurations.attachResolutionY(mResolutionY.get());
    mParameterHandler.connect(this, mParts.sensorData, mParts.sewing);
    if (mMode != nullptr)
        mMode->setModeHandler(&mParameterHandler);
    // Comes last, because the chart's actions use the members built above.
    mChart.make(*this);
}

// Adds service information, download and sensor test, replacing such parts passed in earlier.
// Called after readConfiguration it would miss the loading of the update table, and after
// initialize the start of the three charts.
void CASL::makeServiceParts()
{
    OMThread* thread = OMReactive::getThread();
    CVSRReader* r = mReader.get();
    CVSRWriter* w = mWriter.get();
    mFillBuffer = std::make_unique<CFillBuffer>(r, w);
    mServiceInfo = std::make_unique<CGetServiceInfo>(thread, r, w,
        CGetServiceInfo::SSteps {
            mRunnerB.get(), mGetVersion.get(), mSingles[11].get(), mSingles[9].get(), mSingles[10].get() });
    mDownload = std::make_unique<CDownload>(thread, r, w, &mVersions);
    // Each cast relies on the slot filled in the constructor, for example slot 2 for CCommand and
    // slot 12 for CSetAddress.
    mDownload->setSteps(CDownload::SSteps { mRunnerB.get(), static_cast<CCommand*>(mSingles[2].get()), mGetMode.get(),
        mGetVersion.get(), static_cast<CGetPageSize*>(mSingles[1].get()),
        static_cast<CStartBootloaderMode*>(mSingles[13].get()), static_cast<CSetAddress*>(mSingles[12].get()),
        mFillBuffer.get(), static_cast<CPageWrite*>(mSingles[6].get()),
        static_cast<CReadProgrammMemory*>(mSingles[5].get()), mStartApplication.get() });
    mDownload->setConfigurations(&mConfigurations);
    mSensorTest = std::make_unique<CTestVsrSensor>(thread, r, w);
    mSensorTest->setRunner(mRunnerB.get());
    mSensorTest->setConfigurations(&mConfigurations);
    mSensorTest->setVersions(&mVersions);
    mSensorTest->setCommands(static_cast<CGetLed*>(mSingles[8].get()), static_cast<CGetXYData*>(mSingles[4].get()),
        static_cast<CSetLed*>(mSingles[7].get()));
    mConfigurations.attachSensorTestConfiguration(mSensorTest.get());
    mParts.serviceInfo = mServiceInfo.get();
    mParts.download = mDownload.get();
    mParts.sensorTest = mSensorTest.get();
    // Without this the initialisation would keep the value from the constructor and not know the
    // new download part.
    mInit->setUpdateCheck(mParts.download);
}

// The device is not owned here and may live on, while its callback object dies with this one;
// detaching it prevents a call into freed memory.
CASL::~CASL()
{
    if (mDevice != nullptr)
        mDevice->setCallback(nullptr);
}

// Events are handled later on the chart's thread, so a post from inside an action does not change
// the state at once.
void CASL::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

// Registers CASL as the callback, so the result comes back through commandDone, commandFailed or
// one of the other callbacks. A null command is ignored and produces no result event.
void CASL::run(CVsrCommand* command)
{
    if (command != nullptr)
        mRunnerA->addCommand(command, this);
}

// A part of a later stage that is missing ends at once: quietly where the
// foot works without it, as a failure where its result was asked for.
void CASL::runPart(IVsrPart* part, bool missingIsDone)
{
    // A part that exists but offers no command is treated as missing too.
    CVsrCommand* command = part != nullptr ? part->getCommand() : nullptr;
    if (command != nullptr) {
        run(command);
        return;
    }
    if (missingIsDone)
        post(new evASLCommandDone());
    else
        post(new evASLCommandFailed());
}

void CASL::runInit() { run(mInit.get()); }
void CASL::runGetMode() { run(mGetMode.get()); }
void CASL::runSewing() { runPart(mParts.sewing, false); }
void CASL::runDownload() { runPart(mParts.download, false); }

// Stops a running timer first, so a change from the slow to the idle period leaves one timer and
// not two. A stored period of 0 means no polling.
void CASL::startPolling(std::uint32_t periodMs)
{
    stopTimer();
    startTimerCyclic(periodMs);
    mPollingPeriodMs = periodMs;
}

void CASL::stopPolling()
{
    stopTimer();
    mPollingPeriodMs = 0;
}

// More than a question: it takes the device's lock, and true means that this succeeded. The
// time-out in applicationIsNotStarted gives the lock back. Without a device the answer is false.
bool CASL::isFootConnected() { return mDevice != nullptr && mDevice->lock(); }

// Finds the device by the reader's point name unless one is already set. A device set beforehand
// is handed to reader and writer, and then only the position objects decide the result.
bool CASL::resolveRelations()
{
    bool positions = true;
    for (const auto& position : mPositions)
        positions = positions && position != nullptr;
    if (mDevice == nullptr) {
        // Both results are taken before they are combined, so the writer is connected even if the
        // reader fails.
        const bool reader = mReader->connect();
        const bool writer = mWriter->connect();
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        if (points != nullptr && points->hasIOPoint(CVSRReader::kPointName))
            mDevice = IOPI::asUartDevice(points->getIOPoint(CVSRReader::kPointName));
        return positions && reader && writer && mDevice != nullptr;
    }
    mReader->connect(mDevice);
    mWriter->connect(mDevice);
    return positions;
}

bool CASL::readConfiguration()
{
    const bool configuration = mConfigurations.load();
    // Evaluated even if the configuration failed to load. Without a download part there is no
    // table to read, which counts as success.
    const bool updateTable = mParts.download == nullptr || mParts.download->loadUpdateTable();
    return configuration && updateTable;
}

// Starts the charts of the helpers before its own, so they are ready when the first command is
// queued. A failure is reported through the token, which may be null.
void CASL::initialize(SYMI::CConfirmationTokenPtr token)
{
    bool started = mRunnerA->startBehavior();
    // The call stands left of the operator on purpose: written the other way round, one failure
    // would keep the remaining charts from being started.
    started = mRunnerB->startBehavior() && started;
    started = mReader->startBehavior() && started;
    started = mWriter->startBehavior() && started;
    started = mStopMeasurement->startBehavior() && started;
    // Lists the parts owned here and not mParts, so parts passed in from outside are not started;
    // those not built are null and skipped.
    for (OMReactive* part : { static_cast<OMReactive*>(mInit.get()), static_cast<OMReactive*>(mDownload.get()),
             static_cast<OMReactive*>(mSewing.get()), static_cast<OMReactive*>(mSensorTest.get()),
             static_cast<OMReactive*>(mServiceInfo.get()) })
        if (part != nullptr)
            started = part->startBehavior() && started;
    started = startBehavior() && started;
    if (!started) {
        info("CASL: startBehavior failed");
        if (token)
            token->fail();
    }
}

void CASL::activate()
{
    // Entering one run mode after another must not bring the UART up again; only releaseUart makes
    // the next call count.
    if (mActive)
        return;
    mActive = true;
    post(new evASLDoCalibrate());
}

// Called once the system has entered its mode; enterRunMode must have set the use flags before,
// since they are read here.
void CASL::start()
{
    if (mSewingUse)
        mParameterHandler.publishShotMode();
    if (mParts.sensorTest != nullptr)
        mParts.sensorTest->setSystemStarted(true);
    post(new evASLDoStart());
    mFootInUse = mSewingUse || mServiceUse;
}

// The token is shared by the queued event and the parameter handler, so neither of them alone
// decides when the last reference goes. Clearing mFootInUse keeps an update from requesting its
// mode on entry during the change.
void CASL::prepareModeChange(SYMI::CConfirmationTokenPtr token)
{
    if (mSewingUse)
        watchPositions(false);
    post(new evASLDoPrepareModeChange(token));
    mParameterHandler.stop(token);
    if (mParts.sensorTest != nullptr)
        mParts.sensorTest->setSystemStarted(false);
    mFootInUse = false;
}

void CASL::prepareTerminate(SYMI::CConfirmationTokenPtr token) { post(new evASLDoPrepareTerminate(std::move(token))); }

// Derives the two use flags from run mode and sub mode. Sub mode 6 in service sets both; sub mode
// 5 in service sets only mServiceUse, and outside service neither.
void CASL::enterRunMode(std::int32_t runMode, std::int32_t subMode, SYMI::CConfirmationTokenPtr token)
{
    if (subMode == kSubModeCalibrateThreadTension || subMode == kSubModeDifferenceWeight) {
        releaseUart();
        return;
    }
    activate();
    mRunMode = runMode;
    // Reset first, because the branches below only ever switch a use on.
    mSewingUse = false;
    mServiceUse = false;
    // Every entry says whether it is the update sub mode: a return into a
    // foot mode must not be taken for the update mode's answer.
    mAutoUpdateSubMode = subMode == kUpdateSubMode;
    if (runMode == kRunModeSetup && subMode == kSubModeSettingsSewing) {
        mSewingUse = true;
    } else if (subMode == kSubModeSensorVsr) {
        mServiceUse = true;
        // The chart and the mode object both get the token: the event lets an absent foot be
        // reported, the call sets the mode.
        post(new evASLTestVsrSensor(token));
        mMode->testVsrSensor(token);
    } else if (subMode == kSubModeVsrSewing || subMode == kSubModeFreeHand) {
        if (runMode == kRunModeService)
            mServiceUse = true;
        mSewingUse = subMode == kSubModeVsrSewing;
        watchPositions(true);
        post(new evASLDoEnterStitchRegulatorMode(token));
        mMode->enterStitchRegulatorMode(token);
    }
}

// Undoes activate. The callback is removed before the device is disabled, and evASLDoStop then
// takes the chart to waitStart. A second call does nothing, as mActive is already false.
void CASL::releaseUart()
{
    if (!mActive)
        return;
    mActive = false;
    stopPolling();
    if (mDevice != nullptr) {
        mDevice->setCallback(nullptr);
        mDevice->disable();
    }
    post(new evASLDoStop());
}

// Ends only the timer that runs now; a state that starts polling on entry would start it again.
void CASL::enterProductionTest() { stopPolling(); }

void CASL::watchPositions(bool on)
{
    for (const auto& position : mPositions) {
        if (on)
            position->startWatching();
        else
            position->stopWatching();
    }
}

// Configures the device while it is disabled: start it up if needed, set the properties, register
// the callback, and only then enable it and open both streams. The results are stored before
// ZEL_ASSERT, so the calls do not depend on the assertion being compiled in.
void CASL::bringUpUart()
{
    ZEL_ASSERT(mDevice != nullptr);
    if (mDevice == nullptr)
        return;
    const bool reset = mDevice->disable();
    ZEL_ASSERT(reset);
    // Done once for the life of this object; a later activation after releaseUart skips it and
    // only sets the properties again.
    if (!mUartInitialised) {
        const bool initialised = mDevice->startup();
        ZEL_ASSERT(initialised);
        mUartInitialised = true;
    }
    mSettings.setBaudRate(kBaudRate);
    const bool applied = mDevice->setProperties(mSettings);
    ZEL_ASSERT(applied);
    const bool registered = mDevice->setCallback(mDeviceCB.get());
    ZEL_ASSERT(registered);
    const bool restarted = mDevice->enable();
    ZEL_ASSERT(restarted);
    IOPI::IStreamReader* reader = mDevice->getReader();
    IOPI::IStreamWriter* writer = mDevice->getWriter();
    ZEL_ASSERT(reader != nullptr && writer != nullptr);
    if (reader != nullptr) {
        const bool opened = reader->open();
        ZEL_ASSERT(opened);
    }
    if (writer != nullptr) {
        const bool opened = writer->open();
        ZEL_ASSERT(opened);
    }
    // Asks at once, so a foot already attached does not have to wait for the first timer tick.
    if (isFootConnected())
        runGetMode();
}

// Announces the foot only when its state changes, though the polling calls this on each time-out.
// When the foot appears, its stitch-length range is sent as well.
void CASL::setFootAvailable(bool available)
{
    const bool changed = available != mFootAvailable;
    mFootAvailable = available;
    // Stands before the early return on purpose: removing the foot after a failed update must
    // allow a new one even if it already counted as absent.
    if (!available)
        mDirectUpdateAllowed = true;
    if (!changed)
        return;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, new PARI::CVariant(available))));
    info(std::string(" VsrFootIsAvailable: ") + (available ? "1" : "0"));
    if (available)
        sendRange();
}

// Uses the range configured for the mode the parameter handler currently reports. If there is
// none, an error is traced and no message goes out.
void CASL::sendRange()
{
    mConfigurations.setSelectedMode(mParameterHandler.getMode());
    if (!mConfigurations.hasRange()) {
        trace(TCSI::eTraceError,
            "ASL_CAslConfigurations has no range for VSR_MODE " + std::to_string(mParameterHandler.getMode()));
        return;
    }
    const float resolution = mVersions.getResolutionY();
    // A stored resolution of 0 is replaced by the default, so receivers do not get a zero.
    ASLI::CMsgASLRange::CMsgASLRangeSender::send(mConfigurations.getMinLength(), mConfigurations.getMaxLength(),
        resolution != 0.0F ? resolution : kDefaultResolution);
}

void CASL::requestSensorTestStart() { post(new evASLStartVSRTest()); }

// Prepares the sewing but does not start it; runSewing does that, at once from idle or later from
// vsrSewingRequested.
void CASL::startSewing(bool switchOffEnabled)
{
    info("ASL: StartSewing");
    if (switchOffEnabled)
        info("enableVsrSwitchOff ");
    if (mParts.sensorData != nullptr)
        mParts.sensorData->setSwitchOffEnabled(switchOffEnabled);
}

void CASL::stopSewingWithVsr()
{
    info("Speed-control-device released: StopSewingWithVSR");
    if (mParts.sewing != nullptr)
        mParts.sewing->stopSewing();
}

// Uses the number of the latest accepted sew message, stops included: after a start with number 41
// and a stop with 42 the result carries 42.
void CASL::sendSewResult() { ASLI::CMsgASLSewResult::CMsgASLSewResultSender::send(1, mSewId); }

// The record makes lock and unlock messages come in pairs, however often the two methods are
// called.
void CASL::lockModeChanges()
{
    if (mModeLocked)
        return;
    MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender::send(true);
    mModeLocked = true;
}

void CASL::unlockModeChanges()
{
    if (!mModeLocked)
        return;
    MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender::send(false);
    mModeLocked = false;
}

// The id of this box is not kept, so the user's answer to it has no effect.
void CASL::showCheckFoot()
{
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(1, mConfigurations.getCheckFootText());
    trace(TCSI::eTraceError, "Display Message CheckFoot");
}

void CASL::showRemoveFoot()
{
    // The id is kept because the answer matters here. Only the latest such box counts; the answer
    // to an older one is ignored.
    mMessageBoxId = static_cast<std::int32_t>(
        UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(1, mConfigurations.getRemoveFootText()));
    trace(TCSI::eTraceError, "Display Message MsgRemoveFoot");
}

void CASL::showUpdateFailed()
{
    mMessageBoxId = static_cast<std::int32_t>(
        UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(3, mConfigurations.getUpdateFailedText()));
    trace(TCSI::eTraceError, "Display Message VSR Update failed");
}

// Both flags are set before the message goes out, so the handlers of the answer find them ready.
// The run mode is kept and only the sub mode changes.
void CASL::requestUpdateMode()
{
    mModeChangePending = true;
    mUpdateModeFlag = true;
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(mRunMode, kUpdateSubMode);
}

// One message both unlocks and switches back, which is why startMode and startMode2 reset
// mModeLocked themselves instead of calling unlockModeChanges.
void CASL::leaveUpdateMode()
{
    mModeChangePending = true;
    MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::CMsgMACUnlockAndChangeToPreviousSystemModeSender::send();
}

// Passes the token to everything that may still be working. With all four parts present that makes
// ten receivers: the stop command, the four parts, the initialisation, writer, reader and both
// runners.
void CASL::terminateParts(const SYMI::CConfirmationTokenPtr& token)
{
    if (mSewingUse) {
        mStopMeasurement->prepareTerminate(token);
        for (IVsrPart* part : { mParts.serviceInfo, static_cast<IVsrPart*>(mParts.sensorTest),
                 static_cast<IVsrPart*>(mParts.sewing), static_cast<IVsrPart*>(mParts.download) })
            if (part != nullptr)
                part->prepareTerminate(token);
        // The shared helpers follow after the parts that use them.
        mInit->prepareTerminate(token);
        mWriter->prepareTerminate(token);
        mReader->prepareTerminate(token);
        mRunnerB->prepareTerminate(token);
        mRunnerA->prepareTerminate(token);
        watchPositions(false);
        mParameterHandler.stop(token);
        mSewingUse = false;
    }
    // Done in any use, so the device is disabled even if the foot was not sewing.
    if (mDevice != nullptr) {
        const bool reset = mDevice->disable();
        ZEL_ASSERT(reset);
    }
}

// The callbacks here only post, so that a command's result is handled in the chart's own order and
// not in the middle of the command's call.
void CASL::applicationStarted() { post(new evASLApplicationStarted()); }
void CASL::commandDone() { post(new evASLCommandDone()); }
void CASL::commandFailed() { post(new evASLCommandFailed()); }
void CASL::commandTimeout() { post(new evASLCommandTimeout()); }
void CASL::downloadIsNecessary() { post(new evASLDownloadIsNecessary()); }
void CASL::modeIs(char mode) { post(new evASLModeIs(mode)); }
// CASL does not run the page size command itself; the download does, with its own steps. An answer
// arriving here is therefore an error.
void CASL::pageSizeIs(std::uint8_t) { ZEL_ASSERT(false); }

// Answers to queryMode. Nobody waits for them, so the events carry no token.
void CASL::modeIsStitchRegulator() { post(new evASLDoEnterStitchRegulatorMode()); }
void CASL::modeIsSensorTest() { post(new evASLTestVsrSensor()); }

// Checks the command first, since a value outside the range would otherwise end in the default
// branch and stop the needle.
void CASL::onMessage(const ASLI::CMsgASLSew& message)
{
    const std::int32_t command = message.getCommand();
    if (command < ASLI::CMsgASLSew::eStop || command > ASLI::CMsgASLSew::eStopNeedleUp) {
        // Outside input (the service channel publishes it by name): no answer.
        trace(TCSI::eTraceError, "CMsgASLSew with unknown Command " + std::to_string(command) + " ignored");
        return;
    }
    // Stored only for accepted commands, so a rejected message cannot change the number that the
    // next result carries.
    mSewId = static_cast<std::int32_t>(message.getSequenceNumber());
    switch (command) {
    case ASLI::CMsgASLSew::eStop:
        post(new evASLStopSewing());
        break;
    case ASLI::CMsgASLSew::eStart:
        post(new evASLStartSewing(false));
        break;
    case ASLI::CMsgASLSew::eStartSwitchOff:
        post(new evASLStartSewing(true));
        break;
    // Only eStopNeedleUp is left. It goes straight to the sewing part without an event, so the
    // chart's state does not change with it; the command's end brings that about.
    default:
        if (mParts.sewing != nullptr)
            mParts.sewing->stopSewingNeedleUp();
        break;
    }
}

void CASL::onMessage(const ASLI::CMsgASLForceUpdate&)
{
    if (mParts.download != nullptr && mParts.download->isUpdateNecessary(true)) {
        // Set before posting, because checkAvailability reads the flag when it handles the event
        // and would otherwise leave it unconsumed.
        mUpdateForced = true;
        post(new evASLDownloadIsNecessary());
    }
}

// Tells the awaited entry into the update sub mode from other changes. Both flags are needed: on
// the way back a change is pending too, but the sub mode is no longer the update one, so
// evASLSystemModeChanged is posted and ends startMode or startMode2.
void CASL::onMessage(const MACI::CMsgMACSystemModeChanged&)
{
    if (mModeChangePending && mAutoUpdateSubMode) {
        mModeChangePending = false;
        if (mUpdateModeFlag) {
            // Keeps the system in the update sub mode while the foot is being loaded.
            lockModeChanges();
            post(new evASLdoStartDownload());
        }
        return;
    }
    post(new evASLSystemModeChanged());
}

void CASL::onMessage(const MACI::CMsgMACRequestedSystemModeNotSet&)
{
    if (!mModeChangePending || !mAutoUpdateSubMode)
        return;
    mModeChangePending = false;
    if (mUpdateModeFlag) {
        info("onMsgMACRequestedSystemModeNotSet");
        // Cleared before the failure is posted: updateFailed then goes to checkAvailability, and
        // not to startMode2, where it would wait for leaving a mode that was never entered.
        mUpdateModeFlag = false;
        post(new evASLDownloadFailed());
    }
}

// Result 0 ends the update and result 1 starts it or tries again; other results are ignored. What
// the event leads to depends on the state, as the remove-foot and update-failed boxes share this
// way.
void CASL::onMessage(const UICI::CMsgUICMessageBoxResult& message)
{
    if (message.mBoxId != mMessageBoxId)
        return;
    if (message.mResult == 0)
        post(new evASLDownloadFailed());
    else if (message.mResult == 1)
        post(new evASLdoStartDownload());
}

void CASL::onMessage(const MSGI::CMsgTimer&) { post(new evASLTimeElapsed()); }

// Looks only at innermost states, since an enclosing one is active along with them. The table is
// kept by hand, so a new leaf has to be entered here to be reported; updateIdle appears as idle.
const char* CASL::getActiveState() const
{
    const Chart& c = *mChart;
    const std::pair<const OMState*, const char*> states[] = {
        { &c.waitStart, "waitStart" },
        { &c.applicationIsNotStarted, "applicationIsNotStarted" },
        { &c.checkAction, "checkAction" },
        { &c.applicationIsStarted_idle, "applicationIsStarted_idle" },
        { &c.checkingAvailability, "checkingAvailability" },
        { &c.vsrSewingRequested, "vsrSewingRequested" },
        { &c.gettingInfo, "gettingInfo" },
        { &c.running, "running" },
        { &c.stopping, "stopping" },
        { &c.testingVSRSensor_running, "testingVSRSensor_running" },
        { &c.testingVSRSensor_stopping, "testingVSRSensor_stopping" },
        { &c.requestUpdateMode, "requestUpdateMode" },
        { &c.updating, "updating" },
        { &c.failed, "failed" },
        { &c.state_188, "state_188" },
        { &c.state_187, "state_187" },
        { &c.init, "init" },
        { &c.updateIdle, "idle" },
        { &c.downloadingUpdateVSRSoftware, "downloadingUpdateVSRSoftware" },
        { &c.updateSuccessful, "updateSuccessful" },
        { &c.updateFailed, "updateFailed" },
        { &c.startMode, "startMode" },
        { &c.startMode2, "startMode2" },
        { &c.terminationPrepared, "terminationPrepared" },
    };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    // Reached when no listed state is active, as before the chart is started or inside a helper
    // state.
    return "";
}

} // namespace ASL

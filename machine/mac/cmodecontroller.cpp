/*
 * Runs each change of the system mode through a state chart, fed with events made from messages
 * and direct calls. In InMode a request is checked; leaving it has the motor's start disabled,
 * OkForModeChange waits for that answer, ChangingMode waits for the system manager, and InMode
 * allows the start again. The mode fields already hold the target while a change is under way, and
 * saved copies bring the old mode back if the motor is running. Locks are checked when a message
 * arrives, before an event is posted.
 */
#include "machine/mac/cmodecontroller.h"

#include "frame/sym/csystemmgr.h"
#include "frame/sym/symevents.h"
#include "frame/symi/erunmodes.h"
#include "machine/mac/macevents.h"
#include "machine/mac/mactrace.h"
#include "oxf/OMChart.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/tcsi/tcsiassert.h"

namespace MAC {

namespace {

    constexpr std::int32_t kSewing = static_cast<std::int32_t>(SYMI::ERunModes::Sewing);
    constexpr std::int32_t kEmbroidery = static_cast<std::int32_t>(SYMI::ERunModes::Embroidery);
    constexpr std::int32_t kUICalibration = static_cast<std::int32_t>(SYMI::ERunModes::UICalibration);
    constexpr std::int32_t kStitchRegulator = static_cast<std::int32_t>(SYMI::ERunModes::StitchRegulator);
    constexpr std::int32_t kNoRunMode = static_cast<std::int32_t>(SYMI::ERunModes::LAST_RUNMODE);

    // Run modes that no subsystem can enter: each one's entry reports a
    // failed assertion, which takes the system into its fatal state in the
    // middle of the change, so that the change never completes.
    bool hasEntry(std::int32_t runMode)
    {
        return runMode != static_cast<std::int32_t>(SYMI::ERunModes::TarvoLenzia)
            && runMode != static_cast<std::int32_t>(SYMI::ERunModes::Home);
    }
    constexpr std::int32_t kDefault = static_cast<std::int32_t>(SYMI::ESYMISubModes::Default);
    constexpr std::int32_t kFreeHand = static_cast<std::int32_t>(SYMI::ESYMISubModes::StitchRegulatorFreeHand);
    constexpr std::int32_t kVSRSewing = static_cast<std::int32_t>(SYMI::ESYMISubModes::StitchRegulatorVSRSewing);
    constexpr std::int32_t kNoSubMode = static_cast<std::int32_t>(SYMI::ESYMISubModes::LAST_SUBMODE);

    // Touched on the machine controller's thread only.
    std::int32_t gStitchRegulatorSubMode = kDefault;

    // An unchecked cast: the caller must have compared the event's id with E::kId first.
    template <class E> const E& as(const OMEvent& ev) { return static_cast<const E&>(ev); }

    void warn(const std::string& text) { trace(TCSI::eTraceWarning, text); }

} // namespace

// ROOT { working (initial) { setInitialMode (initial) { wait (initial),
//   chageToUICalibration, UICalibrationActive }, InMode, OkForModeChange,
//   ChangingMode, OkForTermination }, Terminate }
struct CModeController::Chart : OMChart<CModeController, Chart> {
    using OMChart::OMChart;

    class CModeController_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CModeController_working : public Composite {
    public:
        using Composite::Composite;
    };

    // Takes the events its inner states leave unconsumed, so an initial mode is accepted in each
    // of them, also once UICalibrationActive is reached. Requests for other changes are refused
    // until a first mode has been chosen.
    class CModeController_setInitialMode : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evMACEnterInitialRunMode::kId) {
                const auto& request = as<evMACEnterInitialRunMode>(ev);
                const std::int32_t runMode = request.runMode;
                const std::int32_t subMode = request.subMode;
                // Goes straight to ChangingMode. The start is disabled only on leaving InMode, so
                // OkForModeChange would wait here for an answer nobody asked for.
                return go(chart().changingMode, [this, runMode, subMode] { o().setMode(runMode, subMode); });
            }
            if (ev.getId() == evMACEnterRunMode::kId) {
                const auto& request = as<evMACEnterRunMode>(ev);
                // Consumed with a refusal, so the requester gets an answer; the request is not
                // kept for later.
                o().refuse(request.runMode, request.subMode);
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evMACEnterPreviousMode::kId || ev.getId() == evMACEnterPreviousRunMode::kId) {
                o().refuseEmpty();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CModeController_wait : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Only UICalibration is taken here, which keeps the chart inside setInitialMode. For
            // another run mode the event goes on to the enclosing state, which leads to
            // ChangingMode.
            if (ev.getId() == evMACEnterInitialRunMode::kId
                && as<evMACEnterInitialRunMode>(ev).runMode == kUICalibration) {
                const std::int32_t subMode = as<evMACEnterInitialRunMode>(ev).subMode;
                return go(chart().chageToUICalibration, [this, subMode] { o().setMode(kUICalibration, subMode); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CModeController_chageToUICalibration : public Leaf {
    public:
        using Leaf::Leaf;
        // Relies on the transition's action having run before this entry, since that action puts
        // the target into the mode fields.
        void entryAction() override { o().changeSystemRunMode(o().mRunMode, o().mSubMode); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Unlike the end of ChangingMode, this neither announces the mode nor updates the
            // observable mode text.
            if (ev.getId() == evMACSystemManagerDone::kId)
                return go(chart().uiCalibrationActive);
            return OMTakeResult::NotConsumed;
        }
    };

    // Handles nothing itself; the next initial mode is taken by the enclosing state.
    class CModeController_UICalibrationActive : public Leaf {
    public:
        using Leaf::Leaf;
    };

    class CModeController_InMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().enterInMode(); }
        void exitAction() override { o().leaveInMode(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CModeController& c = o();
            if (ev.getId() == evMACEnterRunMode::kId) {
                const std::int32_t runMode = as<evMACEnterRunMode>(ev).runMode;
                const std::int32_t subMode = as<evMACEnterRunMode>(ev).subMode;
                const bool allowed = c.mWhiteList.isChangeAllowed(c.mRunMode, runMode) && hasEntry(runMode);
                // A change of the sub mode alone is not the same mode, so it needs the white
                // list's flag for the run mode's own index. With ToModes { 0, 1, 1 } for run mode
                // 0, going from (0, 0) to (0, 1) is refused.
                const bool same = runMode == c.mRunMode && subMode == c.mSubMode;
                // The lock count was zero when the request was posted, but a lock may have been
                // taken before this event is handled, so it is tested again.
                if (c.mLockCount == 0 && !same && allowed) {
                    return go(chart().okForModeChange, [&c, runMode, subMode] {
                        // Must come before setMode, which overwrites the mode being left.
                        c.mPreviousModes.push(c.mRunMode, c.mSubMode);
                        c.setMode(runMode, subMode);
                    });
                }
                // The mode asked for is already in force: the requester gets the usual
                // announcement, and no change is run.
                if (same) {
                    c.announce();
                } else {
                    trace(TCSI::eTraceError,
                        "Mode change from '" + c.text(c.mRunMode, c.mSubMode) + "' to '" + c.text(runMode, subMode)
                            + "' is not allowed!");
                    c.refuse(runMode, subMode);
                }
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evMACEnterPreviousMode::kId) {
                if (c.mPreviousModes.isEmpty()) {
                    warn("Can't switch to previous mode (we are still in the first mode yet)");
                    c.refuseEmpty();
                    return OMTakeResult::Consumed;
                }
                return go(chart().okForModeChange, [&c] {
                    // The mode being left is not pushed, so repeated requests walk further back
                    // instead of switching between two modes. The white list is not asked on this
                    // way.
                    const auto mode = c.mPreviousModes.pop();
                    c.setMode(mode.first, mode.second);
                    c.mReturning = true;
                });
            }
            if (ev.getId() == evMACEnterPreviousRunMode::kId) {
                if (c.mPreviousModes.isEmpty())
                    return OMTakeResult::Consumed;
                return go(chart().okForModeChange, [&c] {
                    auto mode = c.mPreviousModes.pop();
                    // Skips modes that differ from the current one only in the sub mode. In run
                    // mode 2 with the stack (0, 0), (2, 1), (2, 2), it pops (2, 2) and (2, 1) and
                    // settles on (0, 0). If the whole stack is of the current run mode, the oldest
                    // mode is taken.
                    while (!c.mPreviousModes.isEmpty() && mode.first == c.mRunMode)
                        mode = c.mPreviousModes.pop();
                    c.setMode(mode.first, mode.second);
                    c.mReturning = true;
                });
            }
            if (ev.getId() == evMACEnterInitialRunMode::kId) {
                const std::int32_t runMode = as<evMACEnterInitialRunMode>(ev).runMode;
                const std::int32_t subMode = as<evMACEnterInitialRunMode>(ev).subMode;
                // The start-up's choice passes both lock and white list and is not remembered as a
                // step to return from, but it still waits for the motor's answer.
                return go(chart().okForModeChange, [&c, runMode, subMode] { c.setMode(runMode, subMode); });
            }
            // Leaving InMode asks for the start to be disabled here too; the answer then decides
            // in OkForTermination.
            if (ev.getId() == SYM::evSYMTerminate::kId)
                return go(chart().okForTermination);
            return OMTakeResult::NotConsumed;
        }
    };

    // The texts of a refused request while a change is under way.
    struct CBusyTexts {
        const char* previousMode;
        const char* previousRunMode;
    };

    // Shared by both states of a running change. The three kinds of request are answered with a
    // warning and a refusal and are not queued; other events stay unconsumed.
    static OMTakeResult refuseWhileBusy(CModeController& c, OMEvent& ev, const CBusyTexts& texts)
    {
        if (ev.getId() == evMACEnterRunMode::kId) {
            const auto& request = as<evMACEnterRunMode>(ev);
            warn("Mode Change to " + c.text(request.runMode, request.subMode)
                + " is not possible while a mode-change is in progress");
            c.refuse(request.runMode, request.subMode);
            return OMTakeResult::Consumed;
        }
        if (ev.getId() == evMACEnterPreviousMode::kId) {
            warn(texts.previousMode);
            c.refuseEmpty();
            return OMTakeResult::Consumed;
        }
        if (ev.getId() == evMACEnterPreviousRunMode::kId) {
            warn(texts.previousRunMode);
            c.refuseEmpty();
            return OMTakeResult::Consumed;
        }
        return OMTakeResult::NotConsumed;
    }

    class CModeController_OkForModeChange : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CModeController& c = o();
            // No action is needed: the mode fields have held the target since InMode was left, and
            // the entry of ChangingMode passes them on.
            if (ev.getId() == evMACRestrictionSet::kId)
                return go(chart().changingMode);
            if (ev.getId() == evMACRestrictionNotSet::kId) {
                return go(chart().inMode, [&c] {
                    warn("Can't switch mode (main motor is running)");
                    // The refusal names the target, so it must be sent before setMode below puts
                    // the old mode back.
                    c.refuse(c.mRunMode, c.mSubMode);
                    // A refused change leaves the stack as it was: a target
                    // taken from it is back, the mode not left is not on it.
                    c.mPreviousModes = c.mSavedPreviousModes;
                    // InMode's entry applies the foot rule to the mode fields, so they must hold
                    // the old mode again before it runs.
                    c.setMode(c.mSavedRunMode, c.mSavedSubMode);
                });
            }
            static constexpr CBusyTexts kTexts {
                "Mode Change to previous mode is not possible while a mode-change is in progress",
                "Mode Change to previous run mode is not possible while a mode-change is in progress"
            };
            return refuseWhileBusy(c, ev, kTexts);
        }
    };

    class CModeController_ChangingMode : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().changeSystemRunMode(o().mRunMode, o().mSubMode); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CModeController& c = o();
            if (ev.getId() == evMACSystemManagerDone::kId) {
                // The mode is announced only once the system manager is done. Until then
                // getModeText still gives the former text, although getRunMode already gives the
                // target.
                return go(chart().inMode, [&c] {
                    c.announce();
                    c.mMode.setValue(c.text(c.mRunMode, c.mSubMode));
                });
            }
            static constexpr CBusyTexts kTexts {
                "Change Mode to previous Mode is not possible while a mode-change is in progress",
                "Change Mode to previous RunMode is not possible while a mode-change is in progress"
            };
            return refuseWhileBusy(c, ev, kTexts);
        }
    };

    class CModeController_OkForTermination : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evMACRestrictionSet::kId)
                return go(chart().terminateState);
            // The mode fields and the stack were not touched on the way here, so nothing has to be
            // restored.
            if (ev.getId() == evMACRestrictionNotSet::kId)
                return go(chart().inMode, [] { warn("Can't terminate (main motor is running)"); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Final: nothing more is handled.
    class CModeController_Terminate : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // Takes back the start prohibition that leaving InMode asked for, before the system
            // goes down.
            o().allowStart();
            o().terminateSystem();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Swallows each real event without an answer. The null event, the framework's own
            // trigger for transitions without an event, is left unconsumed.
            return ev.getId() == OMNullEventId ? OMTakeResult::NotConsumed : OMTakeResult::Consumed;
        }
    };

    // Members are constructed in the order of declaration and each state takes a reference to its
    // parent, so a parent must stand before its children.
    CModeController_ROOT root { *this };
    CModeController_working working { *this, root, OMInitial };
    CModeController_setInitialMode setInitialMode { *this, working, OMInitial };
    CModeController_wait wait { *this, setInitialMode, OMInitial };
    CModeController_chageToUICalibration chageToUICalibration { *this, setInitialMode };
    CModeController_UICalibrationActive uiCalibrationActive { *this, setInitialMode };
    CModeController_InMode inMode { *this, working };
    CModeController_OkForModeChange okForModeChange { *this, working };
    CModeController_ChangingMode changingMode { *this, working };
    CModeController_OkForTermination okForTermination { *this, working };
    CModeController_Terminate terminateState { *this, root };
};

CModeController::CModeController(const std::string& managerName, OMThread* thread)
    : OMReactive(thread)
    , mMode("Mode", getTraceArea(), "")
    , mHistorySet(std::make_unique<PARI::CPublicParamSetPacker>("MACHistory"))
    , mManagerSet(std::make_unique<PARI::CPublicParamSetPacker>(managerName))
{
    if (thread == nullptr)
        TCSI::assertFailed("cmodecontroller", __LINE__);
    // Changes of both parameters arrive as CMsgPARParameterChanged; onMessage acts on the presser
    // foot only.
    listenToParameter(PARI::ZEL_WELCOME_TEXT, true);
    listenToParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, true);
    mHistorySet->addCallback(this);
    mChart.make(*this);
}

CModeController::~CModeController()
{
    // Undoes the constructor's registrations, so that no callback reaches an object being
    // destroyed.
    mHistorySet->removeCallback(this);
    listenToAllParameters(false);
}

bool CModeController::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Each load is tried whatever the others gave. Joining the calls themselves with && would
    // leave out the later ones after a failure.
    const bool whiteList = persistence != nullptr && persistence->loadObject(mWhiteList);
    const bool history = mHistorySet->loadAndPublish();
    const bool manager = mManagerSet->loadAndPublish();
    return whiteList && history && manager;
}

bool CModeController::resolveRelations() { return PLAI::IPersistenceMGR::getInstance() != nullptr; }

void CModeController::initialize(SYMI::CConfirmationTokenPtr token)
{
    // Registers whatever setChangeRunModeCB has stored, so the callback must be set before this
    // call.
    registerModeMaster();
    // Only a failure is reported here, and the token may be empty.
    if (!startBehavior() && token)
        token->fail();
}

PARI::CRwParamSet* CModeController::getManagerParamSet() const { return &mManagerSet->getPacker().getParamSet(); }

void CModeController::enterInitialRunMode(std::int32_t runMode, std::int32_t subMode)
{
    // A lock may be published from outside (port 6) while the start-up
    // still chooses: told, not a program error.
    if (mLockCount != 0)
        trace(TCSI::eTraceInfo, "Initial mode " + text(runMode, subMode) + " entered with " + std::to_string(mLockCount)
            + " system-mode lock(s) held");
    post(new evMACEnterInitialRunMode(runMode, subMode));
}

void CModeController::onRunModeEntered() { post(new evMACSystemManagerDone()); }

void CModeController::terminate() { post(new SYM::evSYMTerminate()); }

// Turns the drive's answer into the event that OkForModeChange and OkForTermination wait for.
// InMode leaves both events unconsumed, so an answer arriving there changes nothing.
void CModeController::onDisableStartResult(std::int32_t state)
{
    if (state == 0) {
        post(new evMACRestrictionSet());
    } else if (state == 1) {
        post(new evMACRestrictionNotSet());
    } else {
        // Anyone may publish the result: a bad one is ignored.
        trace(TCSI::eTraceError, "CMsgUMSDisableStartResult with unknown State " + std::to_string(state) + " ignored");
    }
}

void CModeController::onMessage(const MACI::CMsgMACChangeSystemMode& message)
{
    requestChange(message.mRunMode, message.mSubMode);
}

void CModeController::onMessage(const MACI::CMsgMACChangeToPreviousSystemMode&) { requestPreviousMode(); }

void CModeController::onMessage(const MACI::CMsgMACChangeToPreviousRunMode&)
{
    if (mLockCount != 0) {
        refuseEmpty();
        warn("Changing Runmode to previous RunMode is not allowed - pending CMsgAllowChangeRunMode(false)");
        return;
    }
    post(new evMACEnterPreviousRunMode());
}

void CModeController::onMessage(const MACI::CMsgMACLockSystemMode& message)
{
    if (message.mLock)
        ++mLockCount;
    else
        unlock();
}

void CModeController::onMessage(const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&)
{
    // The unlock comes first, or the caller's own lock would block the request. With one lock held
    // the count falls to 0 and the request is posted; with two it falls to 1 and the request is
    // refused.
    unlock();
    requestPreviousMode();
}

void CModeController::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter && parameter->getId() == PARI::VSR_PRESSER_FOOT_INSTALLED)
        applyFootRule();
}

void CModeController::onMessage(const UMSI::CMsgUMSDisableStartResult& message)
{
    onDisableStartResult(message.mState);
}

// Stores the whole history set, whichever of its parameters changed.
void CModeController::onParameterChanged(PARI::CParameter*) { mHistorySet->storeNow(); }

void CModeController::resetStitchRegulatorSubMode() { gStitchRegulatorSubMode = kDefault; }

void CModeController::registerModeMaster() { SYM::CSystemMGR::getInstance()->registerModeMaster(mChangeRunModeCB); }

void CModeController::changeSystemRunMode(std::int32_t runMode, std::int32_t subMode)
{
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(
        static_cast<SYMI::ERunModes>(runMode), static_cast<SYMI::ESYMISubModes>(subMode), mChangeRunModeCB);
}

void CModeController::terminateSystem() { SYM::CSystemMGR::getInstance()->terminate(); }

// Hands the event to the framework's queue, so the caller returns before the chart has acted on
// it. An event that cannot be queued is a failed assertion, since a waiting state could then wait
// for good.
void CModeController::post(OMEvent* event)
{
    if (!gen(event))
        TCSI::assertFailed("cmodecontroller", __LINE__);
}

void CModeController::requestChange(std::int32_t runMode, std::int32_t subMode)
{
    if (mLockCount != 0) {
        warn("Changing Runmode to " + text(runMode, subMode)
            + " is not allowed - pending CMsgAllowChangeRunMode(false)");
        refuse(runMode, subMode);
        return;
    }
    // Remembered when the request is made, before the chart has decided on it, and whatever run
    // mode it names.
    if (subMode == kFreeHand || subMode == kVSRSewing)
        gStitchRegulatorSubMode = subMode;
    // Default means the sub mode used last: after a request for VSR sewing, StitchRegulator with
    // Default is posted as VSR sewing. With nothing remembered it stays Default.
    if (runMode == kStitchRegulator && subMode == kDefault)
        subMode = gStitchRegulatorSubMode;
    post(new evMACEnterRunMode(runMode, subMode));
}

void CModeController::requestPreviousMode()
{
    if (mLockCount != 0) {
        refuseEmpty();
        warn("Changing Runmode to previous Mode is not allowed - pending CMsgAllowChangeRunMode(false)");
        return;
    }
    post(new evMACEnterPreviousMode());
}

void CModeController::refuse(std::int32_t runMode, std::int32_t subMode)
{
    MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender::send(runMode, subMode);
}

void CModeController::announce()
{
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender::send(mRunMode, mSubMode);
}

// A request for a previous mode names no target, so the end markers of both enumerations are sent
// in its place.
void CModeController::refuseEmpty() { refuse(kNoRunMode, kNoSubMode); }

// The foot may have been fitted or removed during a change, when a request of the rule would be
// refused, so the rule is applied on each entry. It only posts an event, which the chart handles
// after this entry.
void CModeController::enterInMode()
{
    allowStart();
    mReturning = false;
    applyFootRule();
}

// Must run before the transition's action, which sets the new mode and changes the stack. The
// copies taken here are what OkForModeChange restores when the motor is running.
void CModeController::leaveInMode()
{
    disallowStart();
    mSavedRunMode = mRunMode;
    mSavedSubMode = mSubMode;
    mSavedPreviousModes = mPreviousModes;
}

void CModeController::applyFootRule()
{
    // A lock holds off this rule as well. Returning here keeps requestChange from sending a
    // refusal for a change that no one asked for.
    if (mLockCount != 0)
        return;
    const PARI::CParameterPtr installed = PARI::getParameter(PARI::VSR_PRESSER_FOOT_INSTALLED);
    if (!installed)
        return;
    const PARI::CVariant* value = installed->getValue(PARI::LAYER_TEMP, true);
    // Anyone may publish the parameter: a value that is no flag is no value.
    if (value == nullptr || !value->isBool())
        return;
    // A fitted foot moves Sewing and Embroidery to StitchRegulator; a removed one moves
    // StitchRegulator to Sewing, even if it was entered from Embroidery. Other run modes stay. The
    // mode reached matches the foot, so applying the rule again on entering InMode asks for
    // nothing more. These requests pass the white list like those from messages.
    if (value->getBool()) {
        if (mRunMode == kSewing || mRunMode == kEmbroidery)
            requestChange(kStitchRegulator, kVSRSewing);
    } else if (mRunMode == kStitchRegulator) {
        requestChange(kSewing, kDefault);
    }
}

void CModeController::setMode(std::int32_t runMode, std::int32_t subMode)
{
    mRunMode = runMode;
    mSubMode = subMode;
}

std::string CModeController::text(std::int32_t runMode, std::int32_t subMode) const
{
    return SYMI::getRunModeText(static_cast<SYMI::ERunModes>(runMode), static_cast<SYMI::ESYMISubModes>(subMode));
}

// Locks are counted, not tied to a holder: after two locks, one unlock still leaves the mode
// locked.
void CModeController::unlock()
{
    // The unlock may come from outside (a PC publishes it): without a lock
    // held it changes nothing.
    if (mLockCount <= 0) {
        trace(TCSI::eTraceError, "Unlock of the system mode without a lock held ignored");
        return;
    }
    --mLockCount;
}

void CModeController::disallowStart()
{
    // Without a drive nobody could start the motor: nothing to wait for.
    if (UMSI::CMsgUMSDisableStart::getDisableStartReceiverCount() == 0) {
        // Gives the answer itself, because without a receiver no result message would come and the
        // chart would stay in its waiting state.
        post(new evMACRestrictionSet());
        return;
    }
    // The answer comes later as CMsgUMSDisableStartResult and reaches the chart through
    // onDisableStartResult.
    UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender::send(true);
}

// Nothing waits for an answer to this, so the chart goes on at once.
void CModeController::allowStart() { UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender::send(false); }

} // namespace MAC

/*
 * Runs a state chart that picks one of four sewing modes and starts, idles, silences and stops it
 * as the run mode changes. Entry and terminate requests arrive as posted events, while
 * prepareModeChange dispatches its trigger directly. The active leaf sees an event first, and
 * sewingMode takes what its leaves do not consume, such as leaving sewing. A transition runs the
 * exit actions, then its own action, then the entry actions, so exits still work on the old
 * mCurrentMode. The modes share the one controller owned here and must be gone before it is
 * destroyed.
 */
#include "swc/swc/cswcmodechanger.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswcmaindrive.h"
#include "swc/swc/cswcmode.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swctrace.h"
#include "swc/swci/isewingcontrollermgr.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <utility>

namespace SWC {

class toSWCDoStart_CSwcModeChanger_Event
    : public MMU::CTypedEvent<toSWCDoStart_CSwcModeChanger_Event, 31000, 0, CSwcModeChanger> {
public:
    ZEL_EVENT(toSWCDoStart_CSwcModeChanger_Event)
};

// Carries the target of a prepared change. The guards read both numbers, and transition actions
// capture them by value instead of holding on to the event.
class toSWCPrepareModeChange_CSwcModeChanger_Event
    : public MMU::CTypedEvent<toSWCPrepareModeChange_CSwcModeChanger_Event, 31002, 0, CSwcModeChanger> {
public:
    ZEL_EVENT(toSWCPrepareModeChange_CSwcModeChanger_Event)
    toSWCPrepareModeChange_CSwcModeChanger_Event(std::int32_t aRunMode, std::int32_t aSubMode)
        : runMode(aRunMode)
        , subMode(aSubMode)
    {
    }
    std::int32_t runMode;
    std::int32_t subMode;
};

namespace {

    const toSWCPrepareModeChange_CSwcModeChanger_Event* asPrepare(const OMEvent& ev)
    {
        // The id test is what makes the cast valid; other events give null, which callers treat as
        // "not a prepare trigger".
        return ev.getId() == toSWCPrepareModeChange_CSwcModeChanger_Event::kId
            ? &static_cast<const toSWCPrepareModeChange_CSwcModeChanger_Event&>(ev)
            : nullptr;
    }

} // namespace

// ROOT { readyForModeChange (initial), sewingMode { sewingWorking (initial), SewingIdle, SewingSilent,
//        waitForSilentFinished (200 ms) }, readyToTerminate }
struct CSwcModeChanger::Chart : OMChart<CSwcModeChanger, CSwcModeChanger::Chart> {
    using OMChart::OMChart;

    // The sewing mode an entry event switches to, null for other events.
    static CSwcMode* modeOf(CSwcModeChanger& changer, const OMEvent& ev, bool& isEntry)
    {
        // isEntry is separate from the result because an entry event could still meet a null mode.
        // The caller then makes its transition anyway and leaves the null to switchMode.
        isEntry = true;
        CSwcMode* mode = nullptr;
        switch (ev.getId()) {
        case evSWCEnterSewingMode::kId:
            mode = changer.mRegular.get();
            break;
        case evSWCEnterVSRSewingMode::kId:
            mode = changer.mVsr.get();
            break;
        case evSWCEnterFreeHandSewing::kId:
            mode = changer.mVsrFreeHand.get();
            break;
        case evSWCEnterServiceBalanceAdjustmentMode::kId:
            mode = changer.mServiceBalanceAdjustment.get();
            break;
        default:
            isEntry = false;
            return nullptr;
        }
        ZEL_ASSERT(mode != nullptr);
        return mode;
    }

    class CSwcModeChanger_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSwcModeChanger_readyForModeChange : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().trace("readyForModeChange entered");
            // The bus stays forbidden outside sewing; switchMode allows it again once a mode is
            // set up.
            if (o().mController != nullptr)
                o().mController->setMsgBusAllowed(false);
        }
        void exitAction() override { o().trace("readyForModeChange exited"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            bool isEntry = false;
            CSwcMode* mode = modeOf(o(), ev, isEntry);
            if (isEntry)
                return go(chart().sewingMode, [this, mode] { o().switchMode(mode); });
            // A transition to the state itself runs its exit and entry again, so the message bus
            // is forbidden once more, although no sewing mode is touched.
            if (ev.getId() == evSWCEnterEmbroideryMode::kId)
                return go(*this);
            if (ev.getId() == evSWCPrepareTerminate::kId)
                return go(chart().readyToTerminate, [this] {
                    if (o().mController != nullptr)
                        o().mController->doDeinitialize();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    // Holds what the sewing substates have in common: the flag behind isInSewingMode(), the
    // clean-up on leaving, and the two ways out. Changes between the leaves do not run this entry
    // and exit.
    class CSwcModeChanger_sewingMode : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            o().trace("Sewing Mode entered");
            o().mInSewingMode = true;
        }
        void exitAction() override
        {
            o().trace("Sewing Mode exited");
            // mCurrentMode is still the mode being left, because leaveSewing clears it only in the
            // transition action that follows. The drive is therefore unregistered before the mode
            // is stopped.
            if (o().mCurrentMode != nullptr)
                o().mCurrentMode->doUnregisterMainDrive();
            if (o().mStitchManager != nullptr)
                o().mStitchManager->saveCombinationAsExp(false);
            if (o().mController != nullptr)
                o().mController->resetFunctionChains();
            o().mInSewingMode = false;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Shutdown can be prepared from every sewing substate. The mode is stopped first,
            // while the controller it calls is still initialised.
            if (ev.getId() == evSWCPrepareTerminate::kId)
                return go(chart().readyToTerminate, [this] {
                    if (o().mCurrentMode != nullptr)
                        o().mCurrentMode->doStopMode(10);
                    if (o().mController != nullptr)
                        o().mController->doDeinitialize();
                });
            // Reached when the active leaf did not take the trigger. A target that is silent, idle
            // or working stays inside sewingMode: for instance, a working target that arrives in
            // sewingWorking changes nothing.
            if (const auto* prepare = asPrepare(ev);
                prepare != nullptr && o().isLeavingSewingTarget(prepare->runMode, prepare->subMode)) {
                const std::int32_t runMode = prepare->runMode;
                const std::int32_t subMode = prepare->subMode;
                return go(chart().readyForModeChange, [this, runMode, subMode] { o().leaveSewing(runMode, subMode); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcModeChanger_sewingWorking : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().trace("sewingWorking entered");
            ISewingController* controller = o().mController.get();
            USPI::IUniversalSewingProcessor* processor
                = controller != nullptr ? controller->getItsIUniversalSewingProcessor() : nullptr;
            // Runs on each entry, including the way back from idle or silent, so a combination
            // that is already processed is not initialised again.
            if (processor != nullptr && !processor->isProcessed())
                controller->initCombination(-1);
        }
        void exitAction() override { o().trace("sewingWorking exited"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            const auto* prepare = asPrepare(ev);
            if (prepare == nullptr)
                return OMTakeResult::NotConsumed;
            const std::int32_t runMode = prepare->runMode;
            const std::int32_t subMode = prepare->subMode;
            // Silent is tested before idle, so a target that satisfied both would go silent.
            if (o().isSilentTarget(runMode, subMode))
                return go(chart().sewingSilent, [this, runMode, subMode] {
                    // The silent target is stored as current because finishSilent later needs its
                    // sub mode. With target (2, 7) the current pair becomes 2 and 7. The parameter
                    // queue disabled here is enabled again by finishSilent.
                    o().mCurrentRunMode = runMode;
                    o().mCurrentSubMode = subMode;
                    if (o().mController != nullptr)
                        o().mController->doDisableParameterQueue();
                });
            if (o().isIdleTarget(runMode, subMode))
                return go(chart().sewingIdle);
            return OMTakeResult::NotConsumed;
        }
    };

    // Keeps the mode selected but blocks its start. Entry and exit form a pair on mCurrentMode:
    // when a new mode is entered from here, the start is enabled on the old mode before switchMode
    // replaces it.
    class CSwcModeChanger_SewingIdle : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().trace("SewingIdle entered");
            if (o().mCurrentMode != nullptr)
                o().mCurrentMode->doDisableStart();
        }
        void exitAction() override
        {
            o().trace("SewingIdle exited");
            if (o().mCurrentMode != nullptr)
                o().mCurrentMode->doEnableStart();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            bool isEntry = false;
            CSwcMode* mode = modeOf(o(), ev, isEntry);
            // If the event names the mode already current, switchMode returns at once and the
            // transition merely enables the start again.
            if (isEntry)
                return go(chart().sewingWorking, [this, mode] { o().switchMode(mode); });
            // Going back to work without a new mode needs no action, since the exit enables the
            // start and the mode was never stopped.
            if (const auto* prepare = asPrepare(ev);
                prepare != nullptr && o().isWorkingTarget(prepare->runMode, prepare->subMode))
                return go(chart().sewingWorking);
            return OMTakeResult::NotConsumed;
        }
    };

    // Keeps the controller silent until a working target is prepared. An idle target is not
    // consumed here, and one that leaves sewing is handled by sewingMode, whose transition still
    // runs this exit.
    class CSwcModeChanger_SewingSilent : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().trace("silent entered");
            o().mSilent = true;
            if (o().mController != nullptr)
                o().mController->doEnterSilentMode();
        }
        void exitAction() override
        {
            o().trace("silent exit");
            if (o().mController != nullptr)
                o().mController->doExitSilentMode();
            o().mSilent = false;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            const auto* prepare = asPrepare(ev);
            if (prepare == nullptr || !o().isWorkingTarget(prepare->runMode, prepare->subMode))
                return OMTakeResult::NotConsumed;
            const std::int32_t runMode = prepare->runMode;
            const std::int32_t subMode = prepare->subMode;
            return go(chart().waitForSilentFinished, [this, runMode, subMode] {
                // Kept apart from the current pair until the wait is over, because the current sub
                // mode still names the silent work that finishSilent has to close.
                o().mPendingRunMode = runMode;
                o().mPendingSubMode = subMode;
            });
        }
    };

    // Delays the return from silent by 200 ms. The controller has already left silent mode and
    // isSewingSilent() is false during the wait; the parameter queue stays disabled until the
    // timeout action.
    class CSwcModeChanger_waitForSilentFinished : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().trace("wait entered"); }
        void exitAction() override { o().trace("wait exited"); }
        unsigned timeoutMs() const override { return 200; }
        OMTakeResult onTimeout() override
        {
            return go(chart().sewingWorking, [this] {
                // Must come before the two assignments, which overwrite the silent sub mode. After
                // targets (0, 179) and then (0, 1), this call gets 179, and only then does the
                // current pair become 0 and 1.
                o().finishSilent(o().mCurrentSubMode);
                o().mCurrentRunMode = o().mPendingRunMode;
                o().mCurrentSubMode = o().mPendingSubMode;
            });
        }
    };

    class CSwcModeChanger_readyToTerminate : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().trace("readyForTerminate entered ", true); }
        void exitAction() override { o().trace("readyForTerminate exited ", true); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // This is the one state that answers evSWCTerminate, so a terminate request without a
            // preceding prepareTerminate has no effect.
            if (ev.getId() != evSWCTerminate::kId)
                return OMTakeResult::NotConsumed;
            ZEL_ASSERT(o().mStitchManager != nullptr);
            // The stitch manager is the manager's to delete; it only loses the controller here.
            if (o().mStitchManager != nullptr)
                o().mStitchManager->setItsISewingController(nullptr);
            o().mCurrentMode = nullptr;
            // From here on mController is null. The destructor then skips doDeinitialize, and
            // readConfiguration() and initialize() answer false.
            o().mController.reset();
            return terminate();
        }
    };

    // Members are constructed in declaration order, so each parent has to stand above the states
    // that take it as an argument. OMInitial marks the child entered by default, which is why
    // entering sewingMode ends in sewingWorking.
    CSwcModeChanger_ROOT root { *this };
    CSwcModeChanger_readyForModeChange readyForModeChange { *this, root, OMInitial };
    CSwcModeChanger_sewingMode sewingMode { *this, root };
    CSwcModeChanger_sewingWorking sewingWorking { *this, sewingMode, OMInitial };
    CSwcModeChanger_SewingIdle sewingIdle { *this, sewingMode };
    CSwcModeChanger_SewingSilent sewingSilent { *this, sewingMode };
    CSwcModeChanger_waitForSilentFinished waitForSilentFinished { *this, sewingMode };
    CSwcModeChanger_readyToTerminate readyToTerminate { *this, root };
};

// Builds the chart, the controller and then the modes. An empty factory or a null result is
// reported by assertion but does not stop construction; the modes are then built on a null
// controller and forward nothing.
CSwcModeChanger::CSwcModeChanger(std::string name, CStitchManager* stitchManager, CSewingControllerMGR* manager,
    OMThread* thread, const CControllerFactory& makeController)
    : ISwcModeChanger(thread)
    , mName(std::move(name))
    , mManager(manager)
    , mStitchManager(stitchManager)
{
    ZEL_ASSERT(mStitchManager != nullptr);
    mChart.make(*this);
    if (makeController)
        mController = makeController(mName, mStitchManager, mManager);
    ZEL_ASSERT(mController != nullptr);
    if (mStitchManager != nullptr)
        mStitchManager->setItsISewingController(mController.get());
    // The modes receive plain pointers to the controller and stitch manager and own neither, so
    // these must be set before the modes are made.
    mRegular = std::make_unique<CSwcModeRegularSewing>(mController.get(), mStitchManager);
    mServiceBalanceAdjustment
        = std::make_unique<CSwcModeServiceBalanceAdjustmentSewing>(mController.get(), mStitchManager);
    mVsr = std::make_unique<CSwcModeVsrSewing>(mController.get(), mStitchManager);
    mVsrFreeHand = std::make_unique<CSwcModeVsrFreeHandSewing>(mController.get(), mStitchManager);
    // Remembers a registration that the controller brought along, so that the first
    // rearmNotifications can restore it should it be missing by then.
    mRestoreImmediatelyBeforeStart = mController != nullptr && mController->isImmediatelyBeforeStartRegistered();
}

// Tears down in dependency order: the controller is deinitialised while everything still exists,
// the modes go before the controller they point to, and the controller goes last.
CSwcModeChanger::~CSwcModeChanger()
{
    if (mController != nullptr)
        mController->doDeinitialize();
    // The stitch manager is detached only if it still refers to this controller, so a different
    // one set in the meantime is left alone.
    if (mStitchManager != nullptr && mStitchManager->getItsISewingController() == mController.get())
        mStitchManager->setItsISewingController(nullptr);
    mCurrentMode = nullptr;
    mVsrFreeHand.reset();
    mVsr.reset();
    mRegular.reset();
    mServiceBalanceAdjustment.reset();
    mChart.reset();
    mController.reset();
}

void CSwcModeChanger::trace(const char* text, bool warning) const
{
    traceText(warning ? TCSI::eTraceWarning : TCSI::eTraceInfo, std::string("CSwcModeChanger -----> ") + text);
}

std::string CSwcModeChanger::getStateName() const
{
    // Only leaves are listed, so during sewing the answer is the active substate and never
    // sewingMode itself.
    const std::pair<const OMState*, const char*> states[] = {
        { &mChart->readyForModeChange, "readyForModeChange" },
        { &mChart->sewingWorking, "sewingWorking" },
        { &mChart->sewingIdle, "SewingIdle" },
        { &mChart->sewingSilent, "SewingSilent" },
        { &mChart->waitForSilentFinished, "waitForSilentFinished" },
        { &mChart->readyToTerminate, "readyToTerminate" },
    };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "";
}

bool CSwcModeChanger::readConfiguration() { return mController != nullptr && mController->doReadConfiguration(); }

bool CSwcModeChanger::initialize()
{
    // Both steps run whatever the first one answers. Joining the calls directly with && would skip
    // the controller's initialisation after a failed start of the chart.
    const bool started = startBehavior();
    const bool initialised = mController != nullptr && mController->doInitialize();
    return started && initialised;
}

void CSwcModeChanger::start()
{
    toSWCDoStart_CSwcModeChanger_Event trigger;
    dispatchNow(trigger);
}

void CSwcModeChanger::prepareModeChange(std::int32_t runMode, std::int32_t subMode)
{
    // The trigger is a local object, unlike the posted events below, so its numbers must be copied
    // by whatever needs them later.
    toSWCPrepareModeChange_CSwcModeChanger_Event trigger(runMode, subMode);
    dispatchNow(trigger);
}

void ISwcModeChanger::enterSewingMode(SYMI::CConfirmationTokenPtr token)
{
    // The token moves into the event and stays there until the event has been taken, so the
    // requester's confirmation is not completed merely by posting. The other entry requests and
    // prepareTerminate work the same way.
    postEvent<evSWCEnterSewingMode>(*this, std::move(token));
}

void ISwcModeChanger::enterVsrSewingMode(SYMI::CConfirmationTokenPtr token)
{
    postEvent<evSWCEnterVSRSewingMode>(*this, std::move(token));
}

void ISwcModeChanger::enterFreeHandSewingMode(SYMI::CConfirmationTokenPtr token)
{
    postEvent<evSWCEnterFreeHandSewing>(*this, std::move(token));
}

void ISwcModeChanger::enterServiceBalanceAdjustmentMode(SYMI::CConfirmationTokenPtr token)
{
    postEvent<evSWCEnterServiceBalanceAdjustmentMode>(*this, std::move(token));
}

void ISwcModeChanger::enterEmbroideryMode(SYMI::CConfirmationTokenPtr token)
{
    postEvent<evSWCEnterEmbroideryMode>(*this, std::move(token));
}

void ISwcModeChanger::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    postEvent<evSWCPrepareTerminate>(*this, std::move(token));
}

// Carries no token, so the caller gets no confirmation through this path.
void ISwcModeChanger::terminate() { postEvent<evSWCTerminate>(*this); }

bool CSwcModeChanger::isSilentTarget(std::int32_t runMode, std::int32_t subMode) const
{
    // A null manager is reported, but the answer does not depend on it: the classification is a
    // static function of the two numbers. The other guards follow the same pattern.
    ZEL_ASSERT(mManager != nullptr);
    return SWCI::ISewingControllerMGR::isSilentSewingMode(runMode, subMode);
}

bool CSwcModeChanger::isIdleTarget(std::int32_t runMode, std::int32_t subMode) const
{
    ZEL_ASSERT(mManager != nullptr);
    return SWCI::ISewingControllerMGR::isIdleSewingMode(runMode, subMode);
}

bool CSwcModeChanger::isButtonholeCalibrationTarget(std::int32_t runMode, std::int32_t subMode) const
{
    ZEL_ASSERT(mManager != nullptr);
    return SWCI::ISewingControllerMGR::isButtonholeCalibrationMode(runMode, subMode);
}

bool CSwcModeChanger::isWorkingTarget(std::int32_t runMode, std::int32_t subMode) const
{
    ZEL_ASSERT(mManager != nullptr);
    return SWCI::ISewingControllerMGR::isWorkingSewingMode(runMode, subMode);
}

bool CSwcModeChanger::isLeavingSewingTarget(std::int32_t runMode, std::int32_t subMode) const
{
    // Leaving is whatever is left over. Target (1, 0) is neither silent, idle nor working and so
    // ends sewing, while (6, 0) is idle and (0, 1) is working.
    return !isSilentTarget(runMode, subMode) && !isIdleTarget(runMode, subMode) && !isWorkingTarget(runMode, subMode);
}

void CSwcModeChanger::leaveSewing(std::int32_t runMode, std::int32_t subMode)
{
    if (mCurrentMode != nullptr)
        mCurrentMode->doStopMode(runMode);
    // Recorded even though no mode is active any more: after target (1, 0) the stored 1 makes the
    // next switchMode tell the stitch manager that embroidery was left.
    mCurrentRunMode = runMode;
    mCurrentSubMode = subMode;
    mCurrentMode = nullptr;
}

// Replaces the current mode in a fixed order: the old mode gives up drive, conditions and
// preparation before the new one claims them, and notifications are released last.
void CSwcModeChanger::switchMode(CSwcMode* mode)
{
    // Choosing the current mode again does not restart it; this also covers null while no mode is
    // set.
    if (mode == mCurrentMode)
        return;
    // Without a target mode the old one only loses its main drive and remains current.
    if (mode == nullptr) {
        if (mCurrentMode != nullptr)
            mCurrentMode->doUnregisterMainDrive();
        return;
    }
    ISewingController* controller = mController.get();
    if (mCurrentMode != nullptr) {
        mCurrentMode->doUnregisterMainDrive();
        if (controller != nullptr) {
            // A drive still running is stopped in its own view, which tells the controller.
            if (CSwcMainDrive* drive = controller->getItsCSwcMainDrive();
                drive != nullptr && controller->isMainDriveRunning())
                drive->notifyMachineStopped();
            // The registration is taken away for the change and noted in the flag, from which
            // rearmNotifications restores it for the new mode.
            if (controller->isImmediatelyBeforeStartRegistered()) {
                mRestoreImmediatelyBeforeStart = true;
                controller->unregisterImmediatelyBeforeStart();
            }
        }
        // Revoking comes before the stop because the two VSR modes set conditions of their own in
        // doStopMode, and these would otherwise be followed by the revocation.
        mCurrentMode->doRevokeConditions();
        mCurrentMode->doStopMode(mPendingRunMode);
    }
    if (mCurrentRunMode == 1 && mStitchManager != nullptr)
        mStitchManager->notifyEmbroideryModeLeft();
    mCurrentMode = mode;
    // The answer is not needed here: a refused preparation has already been raised by the mode,
    // and the switch goes on.
    mode->doStartMode();
    mode->doRegisterMainDrive();
    mode->doSetConditions();
    // The calls below use the controller without a further test, and so does rearmNotifications.
    if (controller == nullptr)
        return;
    rearmNotifications();
    // The second pass repeats the coordinate setting and the queue release. It does not register
    // the callback again, since the first pass cleared the flag.
    rearmNotifications();
    // The bus opens only after the drive and conditions are in place, so the parameter change and
    // forced notification that follow meet a mode that is fully set up.
    controller->setMsgBusAllowed(true);
    controller->sendParameterChanged(PARI::SEW_ELEMENT_PATTERN_INDEX);
    controller->doForceNotification();
    controller->applyNeedleBarClutch();
}

// Requires a controller. The restore flag works once: it is cleared as the registration is made,
// and it survives if the callback is already registered.
void CSwcModeChanger::rearmNotifications()
{
    ISewingController* controller = mController.get();
    controller->setMaxDifferenceCoordsRecalculation(true);
    if (mRestoreImmediatelyBeforeStart && !controller->isImmediatelyBeforeStartRegistered()) {
        mRestoreImmediatelyBeforeStart = false;
        controller->registerImmediatelyBeforeStart();
    }
    controller->doEnableParameterQueue();
}

// Ends silent work on the controller. The argument is the sub mode that was silent, not the one
// being entered.
void CSwcModeChanger::finishSilent(std::int32_t subMode)
{
    ISewingController* controller = mController.get();
    if (controller == nullptr)
        return;
    // Only these two sub modes need the command supply restarted: 179 and 181 do so, whereas 178
    // goes straight on to the tie-up.
    if (subMode == 179 || subMode == 181)
        controller->restartCommandSupply();
    controller->requestTieUp();
    controller->doEnableParameterQueue();
    controller->setClutchInvolvementEnabled(false);
    controller->doUpdateCurrentStitch(-1, false);
}

} // namespace SWC

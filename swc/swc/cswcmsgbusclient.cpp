/*
 * Serves messages directly in the onMessage() overloads and runs events through a chart of two
 * leaves that paces the stitch snapshots. The two meet in mPublishingEnabled: a change of the
 * combination switches it off for its duration, and the chart tests it before it sends. setParts()
 * belongs before startBehavior() and the first message, since a request whose controller or stitch
 * manager is missing returns without work. Requests that change the combination pass admits(),
 * beginChange(), the stitch manager and endChange(), in that order. unsubscribe() is due before
 * destruction.
 */
#include "swc/swc/cswcmsgbusclient.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "parameters/pari/paramids.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/iswcoperations.h"
#include "parameters/pari/cvariant.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <string>

namespace SWC {

// forceNotification() makes this event on the stack and dispatches it at once instead of posting
// it. Both leaves take it: SnapshotEnabled sends, SnapshotDisabled merely starts its period again.
class toSWCForceNotification_CSwcMsgBusClient_Event
    : public MMU::CTypedEvent<toSWCForceNotification_CSwcMsgBusClient_Event, 31000, 0, CSwcMsgBusClient> {
public:
    ZEL_EVENT(toSWCForceNotification_CSwcMsgBusClient_Event)
};

namespace {

    // Runs the action when the scope is left, whichever way.
    template <class F> class CAtExit {
    public:
        explicit CAtExit(F action)
            : mAction(action)
        {
        }
        // A destructor is noexcept by default, so an action that throws here ends the program.
        ~CAtExit() { mAction(); }
        // A copy would run the action a second time.
        CAtExit(const CAtExit&) = delete;
        CAtExit& operator=(const CAtExit&) = delete;

    private:
        F mAction;
    };

    // Whether the heap budget can give what reading the reader's file takes;
    // a file it cannot is said and left unread, and the active combination
    // stays.
    bool combinationFitsTheHeap(const SDDI::CDeviceCatalogReader* reader)
    {
        // No reader counts as a file of 0 bytes, and so as a need of 0 bytes.
        const std::uint32_t size = reader != nullptr ? reader->getEntrySize() : 0;
        // The size is widened first so that the product is formed in 64 bits; in 32 bits a need of
        // 4294967296 bytes would wrap to 0 and pass.
        if (OSSI::heapCanGive(std::uint64_t { size } * SWCI::kCombinationHeapPerFileByte))
            return true;
        traceText(TCSI::eTraceError,
            "CSwcMsgBusClient: a combination of " + std::to_string(size)
                + " bytes needs more than the heap can give it, not read");
        return false;
    }

} // namespace

// ROOT { Listening (history) { SnapshotEnabled (initial, enabled period), SnapshotDisabled (disabled period) } }
struct CSwcMsgBusClient::Chart : OMChart<CSwcMsgBusClient, CSwcMsgBusClient::Chart> {
    using OMChart::OMChart;

    class CSwcMsgBusClient_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Takes the recalculation event on behalf of both leaves, which leave it unconsumed.
    class CSwcMsgBusClient_Listening : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSwcReCalculateMaxDifferenceCoords::kId)
                return OMTakeResult::NotConsumed;
            // History leads back to the leaf that was active, and entering it again restarts its
            // period.
            return goHistory(*this, [this] {
                o().mLastReportedFlags = o().mMaxDifferenceFlags;
                // The controller learns only whether some flag was set: with flags 1 and 2
                // collected, 3 is kept as last reported and true is passed on.
                if (o().mController != nullptr)
                    o().mController->notifyMaxDifferenceCoords(o().mMaxDifferenceFlags != 0);
                // Cleared after the report, so that flags given later start a new set.
                o().mMaxDifferenceFlags = 0;
            });
        }
    };

    class CSwcMsgBusClient_SnapshotEnabled : public Leaf {
    public:
        using Leaf::Leaf;
        // Read from the client when asked for, so a later subscribe() can change the period
        // without a new chart.
        unsigned timeoutMs() const override { return o().mEnabledPeriod; }
        // Not taken while publishing is off: the period stops until the state is entered again.
        OMTakeResult onTimeout() override
        {
            if (!o().mPublishingEnabled)
                return OMTakeResult::NotConsumed;
            // The transition to itself leaves and re-enters the leaf, which starts the next
            // period.
            return go(*this, [this] { o().sendSnapshotData(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSWCForceNotification_CSwcMsgBusClient_Event::kId)
                return go(*this, [this] {
                    if (o().mPublishingEnabled)
                        o().sendSnapshotData();
                });
            if (ev.getId() == evSWCDisableSnapshot::kId)
                return go(chart().snapshotDisabled);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcMsgBusClient_SnapshotDisabled : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return o().mDisabledPeriod; }
        OMTakeResult onTimeout() override
        {
            if (!o().mPublishingEnabled)
                return OMTakeResult::NotConsumed;
            // The period starts again and nothing is sent.
            return go(*this);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSWCForceNotification_CSwcMsgBusClient_Event::kId)
                return go(*this);
            if (ev.getId() == evSWCEnableSnapshot::kId)
                return go(chart().snapshotEnabled);
            // With the switch off the event is left unconsumed and the running period goes on.
            // With it on the period starts again, even if hotSnapshot() then decides against
            // sending.
            if (ev.getId() == evSwcEnterAbsoluteCoordsActive::kId && o().mHotSnapshotNotification)
                return go(*this, [this] { o().hotSnapshot(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Parents stand before their children: members are built in the order of declaration, and each
    // state is handed its parent.
    CSwcMsgBusClient_ROOT root { *this };
    CSwcMsgBusClient_Listening listening { *this, root, OMInitial };
    CSwcMsgBusClient_SnapshotEnabled snapshotEnabled { *this, listening, OMInitial };
    CSwcMsgBusClient_SnapshotDisabled snapshotDisabled { *this, listening };
};

CSwcMsgBusClient::CSwcMsgBusClient(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
    // Without history a recalculation during SnapshotDisabled would end in the initial leaf,
    // SnapshotEnabled, and periodic snapshots would resume unasked.
    mChart->listening.setKeepsHistory(true);
}

// The operation table would go on feeding parameters to a client that is gone.
CSwcMsgBusClient::~CSwcMsgBusClient() { ZEL_ASSERT(!mSubscribed); }

bool CSwcMsgBusClient::startBehavior()
{
    // Set before the chart starts, because the leaves test it on a timeout. The queue timer is
    // restarted only if setParts() has already given a controller.
    mPublishingEnabled = true;
    if (mController != nullptr)
        mController->restartParameterQueueTimer();
    return TCSI::CObservableReactive::startBehavior();
}

void CSwcMsgBusClient::setParts(
    ISwcOperations* operations, ISwcStitchManager* stitchManager, ISewingController* controller)
{
    mOperations = operations;
    // A stitch manager of another class, or none, leaves this null; admits() then turns every
    // combination change away.
    mStitchManager = dynamic_cast<CStitchManager*>(stitchManager);
    mController = controller;
}

void CSwcMsgBusClient::disablePublishing()
{
    // The flag falls before the queue is flushed. setParameterQueueEnabled(false) changes the flag
    // alone and flushes nothing.
    mPublishingEnabled = false;
    if (mController != nullptr)
        mController->flushParameterQueue();
}

void CSwcMsgBusClient::enablePublishing()
{
    // The chart is not touched. A snapshot period that ran out while publishing was off starts
    // again when its leaf is next entered, for instance through forceNotification().
    mPublishingEnabled = true;
    if (mController != nullptr)
        mController->restartParameterQueueTimer();
}

bool CSwcMsgBusClient::isSnapshotEnabled() const { return mChart->snapshotEnabled.isActive(); }

void CSwcMsgBusClient::forceNotification()
{
    if (!mPublishingEnabled)
        return;
    toSWCForceNotification_CSwcMsgBusClient_Event trigger;
    dispatchNow(trigger);
}

// Has an effect only in SnapshotDisabled; in SnapshotEnabled neither the leaf nor Listening takes
// it.
bool CSwcMsgBusClient::enterAbsoluteCoordsActive() { return postEvent<evSwcEnterAbsoluteCoordsActive>(*this); }

bool CSwcMsgBusClient::disableSnapshot() { return postEvent<evSWCDisableSnapshot>(*this); }

bool CSwcMsgBusClient::enableSnapshot() { return postEvent<evSWCEnableSnapshot>(*this); }

bool CSwcMsgBusClient::reCalculateMaxDifferenceCoords(std::uint8_t flags)
{
    // Merged before the check for a waiting event, so that event's report covers these flags too:
    // 1 followed by 4 is reported once, as 5. If the post is refused the flags stay and go out
    // with the next report.
    mMaxDifferenceFlags |= flags;
    if (evSwcReCalculateMaxDifferenceCoords::getWaitingCount() > 0)
        return true;
    return postEvent<evSwcReCalculateMaxDifferenceCoords>(*this);
}

void CSwcMsgBusClient::subscribe(
    std::uint16_t snapShotEnabledMs, std::uint16_t snapShotDisabledMs, bool hotSnapShotNotification)
{
    // May be called again while subscribed: the values are replaced and the chart stays in its
    // leaf.
    mEnabledPeriod = snapShotEnabledMs;
    mDisabledPeriod = snapShotDisabledMs;
    mHotSnapshotNotification = hotSnapShotNotification;
    if (mOperations != nullptr)
        mOperations->enableParameterReception(true);
    mSubscribed = true;
}

void CSwcMsgBusClient::unsubscribe()
{
    // Stops the parameter reception only; the chart and its snapshots depend on
    // mPublishingEnabled, which stays as it is.
    if (mOperations != nullptr)
        mOperations->enableParameterReception(false);
    mSubscribed = false;
}

void CSwcMsgBusClient::sendSnapshotData()
{
    if (mController != nullptr)
        mController->sendStitchSnapShotData(-1, 1.0);
}

bool CSwcMsgBusClient::isHotSnapshotAllowed() const
{
    // Reads mController unchecked; hotSnapshot() tests it first.
    const CSwcConfiguration* configuration = mController->getItsCSwcConfiguration();
    if (configuration == nullptr)
        return true;
    // Each switch blocks only together with its own condition. With the combination switch set, a
    // snapshot is refused in combination mode and otherwise left to the other three pairs.
    return !(configuration->MyHotSnapShotNotificationBlockedInCombinationMode() && mController->isCombinationMode())
        && !(configuration->MyHotSnapShotNotificationBlockedDuringNeedleBarClutchInvolved()
            && mController->queryProcessorState())
        && !(configuration->MyHotSnapShotNotificationBlockedDuringTaperingActive() && mController->isTaperingActive())
        && !(configuration->MyHotSnapShotNotificationBlockedDuringLmsActive() && mController->isLMSActive());
}

void CSwcMsgBusClient::hotSnapshot()
{
    if (mController != nullptr && isHotSnapshotAllowed() && mPublishingEnabled)
        sendSnapshotData();
}

bool CSwcMsgBusClient::admits(const char* refusal) const
{
    // Missing parts refuse without a trace. After a true result both pointers are set, which
    // beginChange(), endChange() and the handlers rely on.
    if (mController == nullptr || mStitchManager == nullptr)
        return false;
    if (!mController->isMainDriveRunning())
        return true;
    traceText(TCSI::eTraceWarning, refusal);
    return false;
}

void CSwcMsgBusClient::beginChange(bool blockStart)
{
    if (blockStart)
        mController->doDisableStart();
    disablePublishing();
}

void CSwcMsgBusClient::endChange()
{
    // The restart position is set while publishing is still off, and the start is released last,
    // once the new state is complete.
    mController->setMyRestartAtCurrentPosition(true);
    enablePublishing();
    mController->doEnableStart();
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCLoadNewCombination& message)
{
    traceText(TCSI::eTraceInfo, "onMsgSWCLoadNewCombination()");
    // The order matters: a running machine is refused and traced before the heap is asked. Either
    // refusal is answered in the message, and nothing has been switched off yet.
    if (!admits(" << LoadNewCombination >>  NOT allowed in running mode --> ignored!!!")
        || !combinationFitsTheHeap(message.getCombinationReader().get())) {
        message.setLoadResult(false);
        return;
    }
    beginChange(false);
    bool loaded = false;
    {
        // Publishing comes back however a load fails; a loaded one brings it back in its own steps.
        CAtExit restore([this, &loaded, &message] {
            // On success the guard does nothing, so that publishing does not return before the
            // snapshot is reset below.
            if (loaded)
                return;
            message.setLoadResult(false);
            enablePublishing();
        });
        // Declared after the guard and so released before it acts. If the load throws, loaded is
        // still false and the guard reports the failure.
        const MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader = message.getCombinationReader();
        loaded = mStitchManager->loadNewCombination(reader.get(), mController);
    }
    if (!loaded) {
        traceText(TCSI::eTraceError, "onMsgSWCLoadNewCombination()  the combination could not be loaded");
        return;
    }
    // Comes before endChange(), which switches publishing on again.
    mController->resetStitchSnapShot();
    endChange();
    message.setLoadResult(true);
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCLoadAndInsertCombination& message)
{
    traceText(TCSI::eTraceInfo, "SWC::CSwcMsgBusClient::onMsgSewLoadAndInsertCombination()");
    if (!admits(" << LoadAndInsertCombination >>  NOT allowed in running mode --> ignored!!!")
        || !combinationFitsTheHeap(message.getCombinationReader().get()))
        return;
    beginChange(true);
    {
        // Holds the reader for the length of the call; the reference ends with the block, before
        // endChange().
        const MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader = message.getCombinationReader();
        traceText(TCSI::eTraceInfo,
            "SWC::CSwcMsgBusClient::onMsgSewLoadAndInsertCombination()   itsCStitchManager->loadAndInsertPattern() "
            "selber");
        mStitchManager->loadAndInsertPattern(reader.get(), message.getPatternIndex(), mController);
    }
    endChange();
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCLoadCombinationAndReplacePattern& message)
{
    traceText(TCSI::eTraceInfo, "SWC::CSwcMsgBusClient::onMsgSewLoadCombinationAndReplacePattern()");
    if (!admits(" << LoadAndReplacePattern >>  NOT allowed in running mode --> ignored!!!")
        || !combinationFitsTheHeap(message.getCombinationReader().get()))
        return;
    beginChange(true);
    {
        const MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader = message.getCombinationReader();
        mStitchManager->loadCombinationAndReplacePattern(reader.get(), message.getPatternIndex(), mController);
    }
    endChange();
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCRemovePatternFromCombination& message)
{
    traceText(TCSI::eTraceInfo, "SWC::CSwcMsgBusClient::onMsgSewRemovePatternFromCombination()");
    if (!admits(" << RemovePatternFromCombination >>  NOT allowed in running mode --> ignored!!!"))
        return;
    beginChange(true);
    // No file is read here, so the heap is not asked beforehand.
    mStitchManager->removePatternFromCombination(message.getPatternIndex(), mController);
    endChange();
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCSaveCombination& message)
{
    // Does not pass admits(), so a save is also served while the main drive runs, with publishing
    // left on.
    if (mController == nullptr || mStitchManager == nullptr)
        return;
    mController->doDisableStart();
    {
        const MMU::CRcPtr<SDDI::CDeviceCatalogWriter> destination = message.getDestination();
        mStitchManager->saveCombination(destination.get());
    }
    mController->doEnableStart();
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCRewindToStart&)
{
    if (mStitchManager != nullptr)
        mStitchManager->rewindToStart();
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCSaveStitchSettings&)
{
    if (mController == nullptr || mStitchManager == nullptr)
        return;
    mController->doDisableStart();
    mStitchManager->saveStitchSettings();
    mController->doEnableStart();
}

void CSwcMsgBusClient::onMessage(const SWCI::CMsgSWCResetStitchSettings& message)
{
    // Refused without a trace while the machine runs.
    if (mController == nullptr || mStitchManager == nullptr || mController->isMainDriveRunning())
        return;
    // The reset would lose a length-control mode; it is handed back after.
    std::int32_t lengthControlMode = -1;
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    if (processor != nullptr)
        processor->getCurrentPosition(pattern, segment, action);
    // A pattern still at -1 means there is no current position, and the mode is not looked up.
    if (processor != nullptr && pattern >= 0) {
        const PARI::CParameterPtr mode = processor->getControlLinkParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1);
        const PARI::CVariant* value = mode.isNull() ? nullptr : mode->getValue(PARI::LAYER_TEMP);
        // The type is checked before the number is read. A temporary value of 3 is kept and handed
        // back; 9 lies outside 0 to 7 and leaves -1, which means nothing to hand back.
        if (value != nullptr && value->getType() == PARI::LONG && value->getInt() >= 0 && value->getInt() <= 7)
            lengthControlMode = value->getInt();
    }
    // Layer 1 takes layer 2 with it, in that order; layer 2 goes alone. Another number clears
    // nothing, though the stitch is still updated below.
    switch (message.getLayer()) {
    case 1:
        mStitchManager->resetStitchSettings(1, message.getArgument());
        mStitchManager->resetStitchSettings(2, message.getArgument());
        break;
    case 2:
        mStitchManager->resetStitchSettings(2, message.getArgument());
        break;
    default:
        break;
    }
    // Applied after the reset, which would wipe it, and before the current stitch is updated.
    if (lengthControlMode >= 0 && mOperations != nullptr)
        mOperations->applyLengthControlMode(lengthControlMode);
    mController->doUpdateCurrentStitch(-1, false);
    mController->resetStitchSnapShot();
}

void CSwcMsgBusClient::onMessage(const PARI::CMsgPARResetParameterToFactory& message)
{
    if (mController == nullptr)
        return;
    // Remembers who registered: an observer that was already registered stays so, and one
    // registered here is removed at the end.
    const bool registerForCall = !mController->isObserverRegistered();
    if (registerForCall)
        mController->doRegisterCB();
    if (USPI::IUniversalSewingProcessor* processor = mController->getItsIUniversalSewingProcessor())
        processor->resetUserSettings(message.getAppScope());
    // Runs even without a processor, and before the observer is unregistered.
    mController->doUpdateCurrentStitch(-1, false);
    mController->resetStitchSnapShot();
    if (registerForCall)
        mController->doUnregisterCB();
}

} // namespace SWC

/*
 * Keeps track of whether the user is sewing or editing a combination, and passes loading, saving,
 * positioning and starting on to the sewing processor. The controller is the shared access point:
 * processor, starter and configuration are reached through it, and without it most operations do
 * nothing. Editing changes are posted as events to the chart, while a start is posted or
 * dispatched at once, depending on the configuration. Leaving editing by a start first puts the
 * processor on the place the user chose and then confirms the start. Operations that disturb the
 * stitch supply ask for a forced feed step and may post a release of the tie-up stitches
 * afterwards.
 */
#include "swc/swc/cstitchmanager.h"

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

namespace SWC {

// Has no posted counterpart: quitEditing makes it on the stack and dispatches it within the call.
class toSwcQuitEditing_CStitchManager_Event
    : public MMU::CTypedEvent<toSwcQuitEditing_CStitchManager_Event, 31000, 0, CStitchManager> {
public:
    ZEL_EVENT(toSwcQuitEditing_CStitchManager_Event)
};

// The direct form of the start, dispatched within startSewing. The posted form is
// evSWCStartSewing, and isStart lets the states treat both alike.
class toSwcStartSewing_CStitchManager_Event
    : public MMU::CTypedEvent<toSwcStartSewing_CStitchManager_Event, 31002, 0, CStitchManager> {
public:
    ZEL_EVENT(toSwcStartSewing_CStitchManager_Event)
    explicit toSwcStartSewing_CStitchManager_Event(std::int32_t aConfirmation)
        : confirmation(aConfirmation)
    {
    }
    std::int32_t confirmation;
};

namespace {

    // The start confirmation of either form of the start.
    bool isStart(const OMEvent& ev, std::int32_t& confirmation, bool& queued)
    {
        if (ev.getId() == evSWCStartSewing::kId) {
            confirmation = static_cast<const evSWCStartSewing&>(ev).first;
            // Remembers that the start came through the queue, so its confirmation also goes
            // through the queue as a second event.
            queued = true;
            return true;
        }
        if (ev.getId() == toSwcStartSewing_CStitchManager_Event::kId) {
            confirmation = static_cast<const toSwcStartSewing_CStitchManager_Event&>(ev).confirmation;
            queued = false;
            return true;
        }
        // The output arguments are left as the caller set them when the event is no start.
        return false;
    }

} // namespace

// ROOT { working (history) { sewing (initial), editing (history) { selected (initial), deselected } } }
struct CStitchManager::Chart : OMChart<CStitchManager, CStitchManager::Chart> {
    using OMChart::OMChart;

    class CStitchManager_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Handles the events that are valid while sewing as well as while editing, so the inner states
    // need not know them.
    class CStitchManager_working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evSwcReleaseTieUpStitches::kId:
                // The target is the history, so the work is done without changing the mode: a
                // release that arrives in deselected ends in deselected again.
                return goHistory(*this, [this] {
                    if (o().mController != nullptr)
                        o().mController->releaseConfiguredTieUpStitches(0);
                });
            case evSwcPostProcessing::kId:
                return goHistory(*this, [this] { o().runPostProcessing(); });
            case evSwcReadyToConfirmStartSewing::kId: {
                // The number is copied out of the event, so the transition's action does not
                // depend on the event object.
                const std::int32_t confirmation = static_cast<const evSwcReadyToConfirmStartSewing&>(ev).first;
                return go(*this, [this, confirmation] { o().confirmStart(confirmation); });
            }
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // The state outside editing. A start needs no repositioning here and goes straight to its
    // confirmation. The quit-editing event is not handled, so quitting without editing has no
    // effect.
    class CStitchManager_sewing : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            std::int32_t confirmation = 0;
            bool queued = false;
            if (isStart(ev, confirmation, queued))
                return go(*this, [this, confirmation, queued] {
                    // A queued start answers with another event, which lets events already waiting
                    // be handled before the confirmation. A direct start confirms within the
                    // caller's call.
                    if (queued)
                        o().postReadyToConfirm(confirmation);
                    else
                        o().confirmStart(confirmation);
                });
            if (ev.getId() == evSWCEnterEditing::kId)
                return go(chart().editing);
            return OMTakeResult::NotConsumed;
        }
    };

    // Its flag feeds getState. The state is left either by quitting, which leaves the processor's
    // position alone, or by a start from one of the two inner states, which restarts the processor
    // first.
    class CStitchManager_editing : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().mEditing = true; }
        void exitAction() override { o().mEditing = false; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSwcQuitEditing_CStitchManager_Event::kId)
                return go(chart().sewing);
            return OMTakeResult::NotConsumed;
        }
    };

    // Leaves editing for sewing with the restart of the sub-state.
    template <class Restart> static OMTakeResult startFromEditing(OMEvent& ev, Restart restart)
    {
        std::int32_t confirmation = 0;
        bool queued = false;
        // Other events are reported as not consumed, so the enclosing states still get the chance
        // to handle them, for example the quit event in editing.
        if (!isStart(ev, confirmation, queued))
            return OMTakeResult::NotConsumed;
        return restart(confirmation, queued);
    }

    // Editing with a valid selection. A start continues at the position the user selected.
    class CStitchManager_selected : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSWCSelectionInvalidated::kId)
                return go(chart().deselected);
            return startFromEditing(ev, [this](std::int32_t confirmation, bool queued) {
                return go(chart().sewing, [this, confirmation, queued] {
                    // The restart comes before the confirmation, so the processor is already in
                    // place when the controller is told that the start is ready.
                    o().restartAfterSelectedEditing();
                    if (queued)
                        o().postReadyToConfirm(confirmation);
                    else
                        o().confirmStart(confirmation);
                });
            });
        }
    };

    // Editing without a valid selection. A start from here restarts the combination as a whole
    // before it looks for an exact position.
    class CStitchManager_deselected : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // The flag is set before the controller is notified, so a query of getState during the
            // notification already gives 2.
            o().mDeselected = true;
            if (o().mController != nullptr)
                o().mController->notifyElementPointer(false);
        }
        void exitAction() override
        {
            // Cleared before the notification for the same reason. The editing flag is still set
            // at this point, since the inner state is left first, so getState gives 1.
            o().mDeselected = false;
            if (o().mController != nullptr)
                o().mController->notifyElementPointer(false);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSWCSelectionValidated::kId)
                return go(chart().selected);
            return startFromEditing(ev, [this](std::int32_t confirmation, bool queued) {
                return go(chart().sewing, [this, confirmation, queued] {
                    o().restartAfterDeselectedEditing();
                    if (queued)
                        o().postReadyToConfirm(confirmation);
                    else
                        o().confirmStart(confirmation);
                });
            });
        }
    };

    // The order of declaration is the order of construction: a state takes its parent by
    // reference, so parents stand before their children.
    CStitchManager_ROOT root { *this };
    CStitchManager_working working { *this, root, OMInitial };
    CStitchManager_sewing sewing { *this, working, OMInitial };
    CStitchManager_editing editing { *this, working };
    CStitchManager_selected selected { *this, editing, OMInitial };
    CStitchManager_deselected deselected { *this, editing };
};

CStitchManager::CStitchManager(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
    // Both composites must remember their last inner state; otherwise the history transitions in
    // working could not lead back to deselected.
    mChart->working.setKeepsHistory(true);
    mChart->editing.setKeepsHistory(true);
}

// Defined in this file because Chart is a complete type only here.
CStitchManager::~CStitchManager() = default;

// Adds a trace line to the base class's start. The false result matters to the owner, which fails
// its initialization step on it.
bool CStitchManager::startBehavior()
{
    if (TCSI::CObservableReactive::startBehavior())
        return true;
    traceText(TCSI::eTraceWarning, " CStitchManager::startBehavior() failed !!!");
    return false;
}

// Null without a controller. Read the other way round, a processor that is not null proves that
// mController is set, and several methods below rely on this when they use mController without a
// test.
USPI::IUniversalSewingProcessor* CStitchManager::processor() const
{
    return mController != nullptr ? mController->getItsIUniversalSewingProcessor() : nullptr;
}

// Gives null also when the controller's starter is of another type, so callers test the result.
CSwcCombinationStarter* CStitchManager::starter() const
{
    return mController != nullptr ? dynamic_cast<CSwcCombinationStarter*>(mController->getItsCSwcCombinationStarter())
                                  : nullptr;
}

// 0 is sewing, 1 editing with a selection, 2 editing without one. The deselected flag counts only
// while editing.
std::int32_t CStitchManager::getState() const { return !mEditing ? 0 : mDeselected ? 2 : 1; }

// Without a controller or configuration the answer is false, and a start is then dispatched
// directly.
bool CStitchManager::useEventsForStart() const
{
    const CSwcConfiguration* configuration = mController != nullptr ? mController->getItsCSwcConfiguration() : nullptr;
    return configuration != nullptr && configuration->MyUseEventsForNotifyImmediatelyBeforeStart();
}

// True means that a step was forced, and the caller then posts the release of the tie-up stitches
// once its change to the combination is through.
bool CStitchManager::takeForcedFeedStep(ISewingController* controller)
{
    return controller != nullptr && controller->doForcedFeedStep(false);
}

// The change takes effect when the event is dispatched, not on return, so getState may still
// report the old mode right after this call.
void CStitchManager::enterEditing() { postEvent<evSWCEnterEditing>(*this); }

void CStitchManager::invalidateSelection() { postEvent<evSWCSelectionInvalidated>(*this); }

void CStitchManager::validateSelection() { postEvent<evSWCSelectionValidated>(*this); }

void CStitchManager::requestPostProcessing(bool forced)
{
    // An unforced request is dropped while the main drive runs and is not repeated later. A forced
    // one is posted in any case.
    if (!forced && mController != nullptr && mController->isMainDriveRunning())
        return;
    postEvent<evSwcPostProcessing>(*this);
}

void CStitchManager::releaseTieUpStitches() { postEvent<evSwcReleaseTieUpStitches>(*this); }

void CStitchManager::quitEditing()
{
    toSwcQuitEditing_CStitchManager_Event trigger;
    dispatchNow(trigger);
}

void CStitchManager::startSewing(std::int32_t confirmation)
{
    // With events, a start passes through the queue twice: evSWCStartSewing runs the restart and
    // posts evSwcReadyToConfirmStartSewing, and that event confirms. Without events, restart and
    // confirmation are both finished when this call returns.
    if (useEventsForStart()) {
        postEvent<evSWCStartSewing>(*this, confirmation);
        return;
    }
    toSwcStartSewing_CStitchManager_Event trigger(confirmation);
    dispatchNow(trigger);
}

void CStitchManager::confirmStart(std::int32_t confirmation)
{
    if (mController != nullptr)
        mController->doConfirmReadyForStart(confirmation);
}

void CStitchManager::postReadyToConfirm(std::int32_t confirmation)
{
    postEvent<evSwcReadyToConfirmStartSewing>(*this, confirmation);
}

bool CStitchManager::loadNewCombination(TReader* reader, ISewingController* controller)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    // A failed load returns before the feed step is forced and before a counter is restarted.
    if (usp == nullptr || !usp->loadNewCombination(reader))
        return false;
    const bool releaseTieUp = takeForcedFeedStep(controller);
    std::int32_t mode = 0;
    CSwcCombinationStarter* kinds = starter();
    // Read after the load, so the mode is that of the new combination. If it cannot be read or
    // there is no starter, the load still counts as successful.
    if (readIntValue(usp->getControlLinkParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1), mode)
        && kinds != nullptr) {
        // Recording and replaying kinds share a restart: modes 2 and 3 both restart the stitch
        // counter, 6 and 7 the millimetre counter, 1 and 5 the length measurement. Other values,
        // such as 0, restart nothing.
        switch (mode) {
        case 2:
        case 3:
            kinds->restartStitchCounter();
            break;
        case 4:
            kinds->restartManual();
            break;
        case 6:
        case 7:
            kinds->restartMmCounter();
            break;
        case 1:
        case 5:
            kinds->restartLms();
            break;
        default:
            break;
        }
    }
    if (releaseTieUp)
        releaseTieUpStitches();
    return true;
}

void CStitchManager::loadAndInsertPattern(TReader* reader, std::int32_t patternIndex, ISewingController* controller)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (controller == nullptr || usp == nullptr)
        return;
    // Posted before the invalidation on purpose: the sewing state ignores
    // evSWCSelectionInvalidated, so editing has to be entered first.
    enterEditing();
    if (isSelectionToBeInvalidated())
        invalidateSelection();
    // The step is forced before the processor changes the combination, and the release is posted
    // after it.
    const bool releaseTieUp = takeForcedFeedStep(controller);
    traceText(TCSI::eTraceInfo,
        " ++++++++++++++++ CStitchManager::loadAndInsertPattern()   "
        "itsISewingController->getItsIUniversalSewingProcessor()->loadAndInsertPattern( aCombinationReader, "
        "aPatternIdx) selber");
    usp->loadAndInsertPattern(reader, patternIndex);
    if (releaseTieUp)
        releaseTieUpStitches();
}

void CStitchManager::loadCombinationAndReplacePattern(
    TReader* reader, std::int32_t patternIndex, ISewingController* controller)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (controller == nullptr || usp == nullptr)
        return;
    // The selection is not invalidated here, unlike for an insertion.
    enterEditing();
    const bool releaseTieUp = takeForcedFeedStep(controller);
    usp->loadPatternIntoCombination(reader, patternIndex);
    if (releaseTieUp)
        releaseTieUpStitches();
}

void CStitchManager::removePatternFromCombination(std::int32_t patternIndex, ISewingController* controller)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (controller == nullptr || usp == nullptr)
        return;
    // Tested before editing is entered, so a refused removal leaves the chart and the selection as
    // they were.
    if (controller->isMainDriveRunning()) {
        traceText(TCSI::eTraceInfo, "machine is running --> function NOT supported");
        return;
    }
    enterEditing();
    if (isSelectionToBeInvalidated())
        invalidateSelection();
    usp->removePattern(patternIndex);
}

void CStitchManager::rewindToStart()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    const bool releaseTieUp = takeForcedFeedStep(mController);
    usp->rewind(0, -1, -1, 0);
    if (releaseTieUp)
        releaseTieUpStitches();
}

void CStitchManager::saveCombination(SDDI::CDeviceCatalogWriter* destination)
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->saveCombination(destination);
}

void CStitchManager::saveStitchSettings()
{
    if (USPI::IUniversalSewingProcessor* usp = processor()) {
        usp->saveTemporarySettings();
        usp->saveSettings(0);
    }
}

void CStitchManager::saveCombinationAsExp(bool useDedicatedName)
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->saveCombinationAsExp(useDedicatedName);
}

void CStitchManager::resetStitchSettings(std::int32_t layer, std::int32_t argument)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    // The mark is left alone while the main drive runs.
    if (!mController->isMainDriveRunning())
        mController->setDistributorMark(false);
    usp->clearParameterLayer(layer, argument);
    // The range is set from the parameter after the layer was cleared, and the update follows once
    // the new range is in place.
    mController->setRestrictedRangeX(PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE), false);
    mController->updateRestrictedRangeX(false);
    mController->setMaxDifferenceCoordsRecalculation(false);

    const bool hasLengthControl = usp->getControlLinkParameter(PARI::SEW_LMS_IS_ACTIVE, -1, -1, -1)
        || usp->getControlLinkParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, -1, -1, -1)
        || usp->getControlLinkParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, -1, -1, -1);
    if (!hasLengthControl)
        return;
    // Replaying kinds go back to their recording kind.
    const PARI::CParameterPtr mode = usp->getControlLinkParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1);
    std::int32_t value = 0;
    if (!readIntValue(mode, value))
        return;
    // A replaying mode is mapped to its recording partner: 1 becomes 5, 3 becomes 2 and 7 becomes
    // 6. Other values map to themselves, and the method then returns without writing anything.
    const std::int32_t mapped = value == 1 ? 5 : value == 3 ? 2 : value == 7 ? 6 : value;
    if (mapped == value)
        return;
    // The value is changed on a copy, so the parameter the processor returned is not altered
    // behind its back. For mode 3 the copy carries 2 and goes to the temporary layer.
    PARI::CParameterPtr copy(mode->clone());
    copy->setTempInt(mapped);
    usp->setControlLinkValue(copy, nullptr, true, true, true, PARI::LAYER_TEMP);
}

bool CStitchManager::selectPattern(std::int32_t& patternNumber)
{
    // Number 0 is refused before editing is entered. For other numbers editing is requested even
    // if the positioning then fails.
    if (patternNumber == 0)
        return false;
    enterEditing();
    USPI::IUniversalSewingProcessor* usp = processor();
    return usp != nullptr && usp->positionIterator(patternNumber, -1, -1);
}

void CStitchManager::reapplyCombinationMode()
{
    if (mController == nullptr)
        return;
    // The mode itself does not change; the controller is made to run the entry or exit that fits
    // the mode it already reports.
    if (mController->isCombinationMode())
        mController->doEnterCombinationMode();
    else
        mController->doExitCombinationMode();
}

bool CStitchManager::getCombinationTitle(std::string& title)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    return usp != nullptr && usp->getCombinationTitle(title);
}

void CStitchManager::notifyEmbroideryModeLeft()
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->stitchManagerNoOperation();
}

// Decides whether an insertion or removal should drop the selection. Mode 0 keeps it, mode 2 drops
// it only when the combination is empty, and other modes drop it. Without a processor or a
// readable mode the answer is true.
bool CStitchManager::isSelectionToBeInvalidated()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return true;
    std::int32_t mode = 0;
    if (!readIntValue(usp->getControlLinkParameter(PARI::SEW_COMBINATION_REWIND_IMPLIZIT_MODE, -1, -1, -1), mode))
        return true;
    if (mode == 0)
        return false;
    if (mode == 2)
        return usp->isCombinationEmpty();
    return true;
}

void CStitchManager::setCurrentElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->positionIterator(pattern, segment, action);
}

void CStitchManager::restartAfterSelectedEditing()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    // The position the user selected, not the one the supply stands on:
    // putting the supply back onto its own action would make that action's
    // command anew.
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    // Without a selected pattern nothing is moved, and the start goes on from where the processor
    // stands.
    if (!usp->adjustElementPosition(pattern, segment, action) || pattern < 0)
        return;
    setCurrentElementPosition(pattern, segment, action);
    // A position without an action, such as pattern 3 with -1 for the action, starts the pattern
    // through initCombination. With an action the iterator already stands on the exact place, and
    // triggering the processing is enough.
    if (action < 0)
        mController->initCombination(pattern);
    else
        mController->doForceProcessTrigger();
}

void CStitchManager::restartAfterDeselectedEditing()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    // The current position serves as the fallback: the result of the adjustment below is not
    // tested, because a pattern is known either way.
    usp->getCurrentPosition(pattern, segment, action);
    // The pattern the user selected while editing, when there is one.
    usp->adjustElementPosition(pattern, segment, action);
    // Segment and action are passed as -1, so this step chooses the pattern alone. The controller
    // is told the pattern before the combination is restarted.
    setCurrentElementPosition(pattern, -1, -1);
    mController->notifyProcessorPosition(pattern);
    mController->restartCombination(1);
    // Runs after the restart and refines the place to the selected segment and action. If nothing
    // is selected it returns early, and the restart at the pattern stands.
    restartAfterSelectedEditing();
    mController->notifyMachineStarted();
}

void CStitchManager::runPostProcessing()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    // The position is read before the reprocessing, because the pattern is needed afterwards to
    // start the combination at the same one.
    usp->getCurrentPosition(pattern, segment, action);
    // When the processor reports false, neither the starter nor the thread tension is touched.
    if (!usp->reprocessSupplierCombination())
        return;
    // Only the pattern is kept; segment and action are given as -1. A missing starter skips this
    // step but not the two controller calls below.
    if (CSwcCombinationStarter* kinds = starter())
        kinds->startAt(pattern, -1, -1, false);
    mController->setBaseAxisFlag(false);
    mController->doUpdateThreadTension();
}

} // namespace SWC

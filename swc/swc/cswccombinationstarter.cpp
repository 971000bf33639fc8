/*
 * Sends the sewing processor to the position where the active combination starts again, and
 * follows the sewing kind in a state chart. startAtLevel and startAtBeginning call startAt at
 * once, while the restarts by kind post a rewind event from which the chart calls startAt later.
 * resetCombinationStarter must have run before a restart by kind can find its pattern; until then
 * pattern 0 is used. In the same way readLengthControlMode fills the kind that
 * applyLengthControlMode writes back and acts on. The processor is fetched from CSWCHelper when
 * needed and may be null.
 */
#include "swc/swc/cswccombinationstarter.h"

#include "oxf/OMChart.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/cswccombinationstarterevents.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <array>

namespace SWC {

namespace {

} // namespace

// ROOT { working { regularSewing (initial), lengthControlModeSewing { sewingLMS (initial), sewingManual, sewingStCnt } } }
struct CSwcCombinationStarter::Chart : OMChart<CSwcCombinationStarter, CSwcCombinationStarter::Chart> {
    using OMChart::OMChart;

    class CSwcCombinationStarter_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSwcCombinationStarter_working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled on the outer state, so a rewind is accepted in regular sewing and in the
            // length-control kinds alike.
            if (ev.getId() != evSwcReleaseRewind::kId)
                return OMTakeResult::NotConsumed;
            const auto& rewind = static_cast<const evSwcReleaseRewind&>(ev);
            // The transition back to this state enters its initial substate, so a rewind also ends
            // length-control sewing. The action captures the event by reference and therefore has
            // to run before this call returns.
            return go(*this, [this, &rewind] { o().startAt(rewind.first, rewind.second, rewind.third, false); });
        }
    };

    class CSwcCombinationStarter_regularSewing : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Entering the composite lands in its initial state sewingLMS; a kind event that
            // follows moves on from there.
            if (ev.getId() == evSwcCsToLengthControlMode::kId)
                return go(chart().lengthControlModeSewing);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcCombinationStarter_lengthControlModeSewing : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The kinds below do not consume this event, so one handler here covers leaving from
            // whichever of them is active.
            if (ev.getId() == evSwcCsToRegularSewing::kId)
                return go(chart().regularSewing);
            return OMTakeResult::NotConsumed;
        }
    };

    // A kind's state: the two kinds it changes to.
    class CSwcCombinationStarter_kind : public Leaf {
    public:
        // The targets are passed as functions of the chart and resolved when an event arrives,
        // because sewingLMS is constructed before the two siblings it changes to.
        CSwcCombinationStarter_kind(Chart& chart, OMState& parent, OMEventId firstEvent, Later firstTarget,
            OMEventId secondEvent, Later secondTarget, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mFirstEvent(firstEvent)
            , mFirstTarget(firstTarget)
            , mSecondEvent(secondEvent)
            , mSecondTarget(secondTarget)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == mFirstEvent)
                return go(mFirstTarget(chart()));
            if (ev.getId() == mSecondEvent)
                return go(mSecondTarget(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        OMEventId mFirstEvent;
        Later mFirstTarget;
        OMEventId mSecondEvent;
        Later mSecondTarget;
    };

    // Members are constructed in declaration order, so each parent must stand before the states
    // that take it as their parent.
    CSwcCombinationStarter_ROOT root { *this };
    CSwcCombinationStarter_working working { *this, root, OMInitial };
    CSwcCombinationStarter_regularSewing regularSewing { *this, working, OMInitial };
    CSwcCombinationStarter_lengthControlModeSewing lengthControlModeSewing { *this, working };
    class CSwcCombinationStarter_sewingLMS : public CSwcCombinationStarter_kind {
    public:
        CSwcCombinationStarter_sewingLMS(Chart& chart, OMState& parent)
            : CSwcCombinationStarter_kind(chart, parent, evSwcCsToManual::kId, later<&Chart::sewingManual>,
                evSwcCsToStitchCount::kId, later<&Chart::sewingStCnt>, OMInitial)
        {
        }
    };

    class CSwcCombinationStarter_sewingManual : public CSwcCombinationStarter_kind {
    public:
        CSwcCombinationStarter_sewingManual(Chart& chart, OMState& parent)
            : CSwcCombinationStarter_kind(chart, parent, evSwcCsToLms::kId, later<&Chart::sewingLMS>,
                evSwcCsToStitchCount::kId, later<&Chart::sewingStCnt>)
        {
        }
    };

    class CSwcCombinationStarter_sewingStCnt : public CSwcCombinationStarter_kind {
    public:
        CSwcCombinationStarter_sewingStCnt(Chart& chart, OMState& parent)
            : CSwcCombinationStarter_kind(chart, parent, evSwcCsToManual::kId, later<&Chart::sewingManual>,
                evSwcCsToLms::kId, later<&Chart::sewingLMS>)
        {
        }
    };

    CSwcCombinationStarter_sewingLMS sewingLMS { *this, lengthControlModeSewing };
    CSwcCombinationStarter_sewingManual sewingManual { *this, lengthControlModeSewing };
    CSwcCombinationStarter_sewingStCnt sewingStCnt { *this, lengthControlModeSewing };
};

CSwcCombinationStarter::CSwcCombinationStarter(ISewingController* controller, OMThread* thread)
    : OMReactive(thread)
    , mController(controller)
{
    mChart.make(*this);
}

CSwcCombinationStarter::~CSwcCombinationStarter() = default;

bool CSwcCombinationStarter::startBehavior()
{
    if (OMReactive::startBehavior())
        return true;
    traceText(TCSI::eTraceWarning, " CSwcCombinationStarter::startBehavior() failed !!!");
    return false;
}

bool CSwcCombinationStarter::isInLengthControlModeSewing() const { return mChart->lengthControlModeSewing.isActive(); }

// Returns before the restart has happened; code that calls startAt directly afterwards in the same
// task overtakes this one.
void CSwcCombinationStarter::releaseRewind(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    postEvent<evSwcReleaseRewind>(*this, pattern, segment, action);
}

void CSwcCombinationStarter::startAt(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag)
{
    if (mController == nullptr)
        return;
    // The forced feed step is always made, and its answer is only the fallback for the tie-up. A
    // readable parameter value wins: with 0 published, no tie-up stitches are released even if the
    // step answered true.
    bool tieUp = mController->doForcedFeedStep(false);
    const PARI::CParameterPtr published = PARI::getParameter(PARI::ZEL_TIE_UP_STITCHES);
    std::int32_t tieUpValue = 0;
    if (readIntValue(published, tieUpValue))
        tieUp = tieUpValue != 0;
    mController->setCommandSupplierFlag(1);
    CSWCHelper::startProcessorAt(pattern, segment, action, flag);
    // An action below 0 means the start of a pattern or segment, which initialises the
    // combination. At a given action the process is triggered instead: (0, -1, -1) calls
    // initCombination(0), (3, 4, 1) calls doForceProcessTrigger().
    if (action < 0)
        mController->initCombination(pattern);
    else
        mController->doForceProcessTrigger();
    mController->prepareCurrentStitchUpdate();
    if (tieUp)
        mController->releaseConfiguredTieUpStitches(false);
}

void CSwcCombinationStarter::startAtLevel(std::int32_t level)
{
    if (level < 0 || level > 3)
        return;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    // Indices finer than the level become -1. At position 3/4/1, level 1 starts at (3, -1, -1),
    // level 2 at (3, 4, -1), and level 0 passes -1 for all three.
    startAt(level >= 1 ? pattern : -1, level >= 2 ? segment : -1, level >= 3 ? action : -1, false);
}

void CSwcCombinationStarter::startAtBeginning()
{
    startAt(0, -1, -1, false);
    mCurrentStartPattern = 0;
}

void CSwcCombinationStarter::restartKind(std::int32_t startPattern)
{
    // A kind without a start pattern (-1) rewinds to pattern 0 but leaves mCurrentStartPattern
    // alone. The rewind is only queued, so the member already holds the new pattern before the
    // processor has moved.
    releaseRewind(startPattern < 0 ? 0 : startPattern, -1, -1);
    if (startPattern >= 0)
        mCurrentStartPattern = startPattern;
}

void CSwcCombinationStarter::restartLms() { restartKind(mLmsStartPattern); }
void CSwcCombinationStarter::restartManual() { restartKind(mManualStartPattern); }
void CSwcCombinationStarter::restartMmCounter() { restartKind(mMmCounterStartPattern); }
void CSwcCombinationStarter::restartStitchCounter() { restartKind(mStitchCounterStartPattern); }

void CSwcCombinationStarter::selectStartVariant(std::int32_t mode)
{
    if (mode < 1 || mode > 7) {
        postEvent<evSwcCsToRegularSewing>(*this);
        return;
    }
    // Must be posted before the kind, since regularSewing does not handle kind events and one
    // arriving there would have no effect. Mode 2 from regular sewing thus goes through sewingLMS
    // to sewingStCnt. If length-control sewing is already active, this event changes nothing.
    postEvent<evSwcCsToLengthControlMode>(*this);
    if (mode == 1 || mode == 5)
        postEvent<evSwcCsToLms>(*this);
    else if (mode == 2 || mode == 3)
        postEvent<evSwcCsToStitchCount>(*this);
    else if (mode == 4)
        postEvent<evSwcCsToManual>(*this);
}

void CSwcCombinationStarter::readLengthControlMode()
{
    if (USPI::IUniversalSewingProcessor* usp = CSWCHelper::getProcessor())
        readIntValue(usp->getControlLinkParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1), mLengthControlKind);
}

void CSwcCombinationStarter::applyLengthControlMode()
{
    USPI::IUniversalSewingProcessor* usp = CSWCHelper::getProcessor();
    if (usp == nullptr)
        return;
    const PARI::CParameterPtr mode
        = PARI::makeParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mLengthControlKind));
    // Written to the temporary layer for every kind, including those that restart nothing below,
    // such as 0 and 4.
    usp->setControlLinkValue(mode, nullptr, true, true, false, PARI::LAYER_TEMP);
    switch (mLengthControlKind) {
    case 1:
    case 5:
        restartLms();
        break;
    case 2:
    case 3:
        restartStitchCounter();
        break;
    case 6:
    case 7:
        restartMmCounter();
        break;
    default:
        break;
    }
}

void CSwcCombinationStarter::resetCombinationStarter()
{
    // Cleared before the early return, so that no start pattern of the previous combination
    // survives when there is no processor or no length-control mode.
    mLmsStartPattern = -1;
    mManualStartPattern = -1;
    mMmCounterStartPattern = -1;
    mStitchCounterStartPattern = -1;
    USPI::IUniversalSewingProcessor* usp = CSWCHelper::getProcessor();
    if (usp == nullptr || !usp->getControlLinkParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1).hasValue()) {
        mCurrentStartPattern = -1;
        return;
    }
    // Pairs each flag with the member that records its pattern, so one loop serves all four kinds.
    const std::array<std::pair<PARI::PARAM_ID, std::int32_t*>, 4> kinds { {
        { PARI::SEW_LMS_IS_ACTIVE, &mLmsStartPattern },
        { PARI::SEW_MANUAL_IS_ACTIVE, &mManualStartPattern },
        { PARI::SEW_STITCH_COUNTER_IS_ACTIVE, &mStitchCounterStartPattern },
        { PARI::SEW_MM_COUNTER_IS_ACTIVE, &mMmCounterStartPattern },
    } };
    std::int32_t patterns = 0;
    std::int32_t segments = 0;
    std::int32_t actions = 0;
    usp->getElementCounts(patterns, segments, actions);
    // Patterns are visited in ascending order and a later hit overwrites an earlier one: with the
    // LMS flag on patterns 0 and 2, mLmsStartPattern ends as 2. Both flags are cleared.
    for (std::int32_t pattern = 0; pattern < patterns; ++pattern) {
        for (const auto& [id, startPattern] : kinds) {
            const PARI::CParameterPtr flag = usp->getControlLinkParameter(id, pattern, -1, -1);
            // A flag that is absent or unreadable counts as off, and nothing is written back for
            // it.
            if (bool on = false; !readBoolValue(flag, on) || !on)
                continue;
            *startPattern = pattern;
            // The change is made on a copy and goes through setControlLinkValue, so the parameter
            // object the processor handed out is not altered here.
            PARI::CParameterPtr cleared(flag->clone());
            cleared->setTempBool(false);
            USPI::CElementPositionRecord position;
            position.mPatternIndex = pattern;
            usp->setControlLinkValue(cleared, &position, true, true, false, PARI::LAYER_TEMP);
        }
    }
}

} // namespace SWC

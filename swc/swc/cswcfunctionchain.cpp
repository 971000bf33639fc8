/*
 * Runs two function chains that sew securing stitches and then let the machine cut the thread,
 * raise the presser foot or both. Each is a state chart: a start changes settings through the
 * processor or the controller, then the chart waits in turn for the end of the SWC part, the stop
 * position and the machine stop, and the last one requests the machine part and puts the settings
 * back. The receive methods only post events; the work is done in the charts. The securing chain
 * must be primed before it takes a start, while the back-kick chain starts straight from idle.
 */
#include "swc/swc/cswcfunctionchain.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswcmaindrive.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <string>

namespace SWC {

namespace {

    // Looks at the temporary layer only and leaves value untouched when it answers false, so
    // callers have to test the result or preset the value.
    bool boolOf(const PARI::CParameterPtr& parameter, bool& value)
    {
        if (parameter.isNull() || !parameter.hasValue())
            return false;
        const PARI::CVariant* held = parameter->getValue(PARI::LAYER_TEMP);
        // Only a real BOOL is accepted: a numeric 1 does not read as true.
        if (held == nullptr || held->getType() != PARI::BOOL)
            return false;
        value = held->getBool();
        return true;
    }

    // A setting that is missing, empty or of another type reads as off.
    bool publishedBool(PARI::PARAM_ID id)
    {
        bool value = false;
        return boolOf(PARI::getParameter(id), value) && value;
    }

    PARI::CParameterPtr boolParameter(PARI::PARAM_ID id, bool value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

} // namespace

// ---------------------------------------------------------------------------
// Shared steps

CSwcFunctionChain::CSwcFunctionChain(ISewingController& controller, OMThread* thread)
    : OMReactive(thread)
    , mController(controller)
{
}

CSwcFunctionChain::~CSwcFunctionChain() = default;

// Sends one request with a combined sub mode when both are wanted, not two in a row. Cut alone
// gives kCutThread, raise alone kRaisePresserFoot, and neither sends nothing.
void CSwcFunctionChain::requestMachinePart(bool cut, bool raise)
{
    if (!cut && !raise)
        return;
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    // The change message carries run mode and sub mode together, so the last run mode is looked up
    // and sent again unchanged. The sub mode read here is not used.
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    const std::int32_t wanted = cut && raise ? kCutThreadAndRaisePresserFoot : cut ? kCutThread : kRaisePresserFoot;
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(runMode, wanted);
}

// A pattern of 0 or more addresses that pattern; a negative one passes no position at all. Without
// a processor the setting is silently not written.
void CSwcFunctionChain::setControlLink(PARI::CParameterPtr parameter, std::int32_t pattern)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    USPI::CElementPositionRecord position;
    position.mPatternIndex = pattern;
    processor->setControlLinkValue(
        std::move(parameter), pattern >= 0 ? &position : nullptr, true, true, false, PARI::LAYER_TEMP);
}

void CSwcFunctionChain::traceRefusedStart(const char* what)
{
    std::string element;
    CSWCHelper::getCombinationInfo(element);
    traceText(TCSI::eTraceError, std::string("couldn't handle ") + what + "  ===> " + element);
}

bool CSwcFunctionChain::startChart(const char* name)
{
    if (OMReactive::startBehavior())
        return true;
    traceText(TCSI::eTraceFatalError, std::string(" ") + name + "::startBehavior() failed !!!");
    return false;
}

// ---------------------------------------------------------------------------
// Securing chain

// ROOT { main { idle (initial), triggerPending, working { runningSWCPart (initial), finishPending, stopPending } } }
struct CSwcFunctionChainSecuring::Chart : OMChart<CSwcFunctionChainSecuring, CSwcFunctionChainSecuring::Chart> {
    using OMChart::OMChart;

    class CSwcFunctionChainSecuring_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Takes the start that the active state refuses.
    class CSwcFunctionChainSecuring_main : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A start gets here from idle, where the prime is still missing, and from the working
            // states, where a chain is already under way; triggerPending consumes it itself. The
            // settings are restored directly as well as through the posted cancel, because idle
            // does not consume a cancel.
            if (ev.getId() != evSwcStartFunctionChainSecuring::kId)
                return OMTakeResult::NotConsumed;
            return go(*this, [this] {
                traceRefusedStart("StartFunctionChainSecuring");
                postEvent<evSwcCancelFunctionChainSecuring>(o());
                o().restoreInsertSecuringStitches();
            });
        }
    };

    class CSwcFunctionChainSecuring_idle : public Leaf {
    public:
        using Leaf::Leaf;
        // Switches the LED off however the chain ended, so neither finish() nor the cancel
        // transitions have to do it.
        void entryAction() override
        {
            o().switchLED(false);
            o().mIdle = true;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSWCPrimeFunctionChain::kId)
                return OMTakeResult::NotConsumed;
            // Only the on flag is taken from the event. The LED's number was already stored in
            // mLED when the event was posted, and switchLED() uses it from there.
            const bool on = static_cast<const evSWCPrimeFunctionChain&>(ev).second != 0;
            return go(chart().triggerPending, [this, on] {
                o().switchLED(on);
                o().mIdle = false;
            });
        }
    };

    class CSwcFunctionChainSecuring_triggerPending : public Leaf {
    public:
        using Leaf::Leaf;
        // Set on entry and cleared on exit, so the flag follows the state whether a start or a
        // cancel ends it.
        void entryAction() override { o().mTriggerPending = true; }
        void exitAction() override { o().mTriggerPending = false; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSwcStartFunctionChainSecuring::kId) {
                const std::int32_t argument = static_cast<const evSwcStartFunctionChainSecuring&>(ev).first;
                return go(chart().working, [this, argument] { o().openFunctionChain(argument); });
            }
            if (ev.getId() == evSwcCancelFunctionChainSecuring::kId)
                return go(chart().idle, [this] { o().restoreInsertSecuringStitches(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcFunctionChainSecuring_working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled at the composite, so that a cancel works the same in all three steps of the
            // working part.
            if (ev.getId() == evSwcCancelFunctionChainSecuring::kId)
                return go(chart().idle, [this] { o().restoreInsertSecuringStitches(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // A step of the working part: one event leads to the next state.
    class CSwcFunctionChainSecuring_step : public Leaf {
    public:
        // The next state is passed as a deferred lookup, not as a reference, because it is a
        // member declared further down that is not yet constructed when this step is.
        CSwcFunctionChainSecuring_step(
            Chart& chart, OMState& parent, OMEventId event, Later next, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mEvent(event)
            , mNext(next)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != mEvent)
                return OMTakeResult::NotConsumed;
            return go(mNext(chart()));
        }

    private:
        OMEventId mEvent;
        Later mNext;
    };

    // Not a plain step, since leaving it needs an action: finish() runs on the way to idle.
    class CSwcFunctionChainSecuring_stopPending : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSwcFunctionChainMachineStopped::kId)
                return OMTakeResult::NotConsumed;
            return go(chart().idle, [this] { o().finish(); });
        }
    };

    // Parents stand above their children because each constructor takes its parent. The working
    // part runs from runningSWCPart through finishPending to stopPending, each waiting for its own
    // event: a machine stop that arrives in runningSWCPart is not consumed and does not shorten
    // the chain.
    CSwcFunctionChainSecuring_ROOT root { *this };
    CSwcFunctionChainSecuring_main main { *this, root, OMInitial };
    CSwcFunctionChainSecuring_idle idle { *this, main, OMInitial };
    CSwcFunctionChainSecuring_triggerPending triggerPending { *this, main };
    CSwcFunctionChainSecuring_working working { *this, main };
    CSwcFunctionChainSecuring_step runningSWCPart { *this, working, evSwcFunctionChainSecuringSWCPartFinished::kId,
        later<&Chart::finishPending>, OMInitial };
    CSwcFunctionChainSecuring_step finishPending { *this, working, evSwcFunctionChainStopPositionReached::kId,
        later<&Chart::stopPending> };
    CSwcFunctionChainSecuring_stopPending stopPending { *this, working };
};

CSwcFunctionChainSecuring::CSwcFunctionChainSecuring(ISewingController& controller, OMThread* thread)
    : CSwcFunctionChain(controller, thread)
{
    mChart.make(*this);
}

CSwcFunctionChainSecuring::~CSwcFunctionChainSecuring() = default;

bool CSwcFunctionChainSecuring::startBehavior() { return startChart("CSwcFunctionChainSecuring"); }

bool CSwcFunctionChainSecuring::isWorking() const { return mChart->working.isActive(); }

void CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain(std::int32_t led, bool on)
{
    // Tested before mLED is written, so that a dropped prime cannot change the LED of the one
    // still waiting.
    if (evSWCPrimeFunctionChain::getWaitingCount() > 0)
        return;
    mLED = led;
    postEvent<evSWCPrimeFunctionChain>(*this, led, on ? 1 : 0);
}

void CSwcFunctionChainSecuring::receiveEvSwcStartFunctionChainSecuring(std::int32_t argument)
{
    // A start outside the sewing mode, or while another start is waiting, is dropped without a
    // trace.
    if (!mController.isInSewingMode() || evSwcStartFunctionChainSecuring::getWaitingCount() > 0)
        return;
    // Kept beside the event because finish() needs it only after the machine has stopped, several
    // events later.
    mStartArgument = argument;
    postEvent<evSwcStartFunctionChainSecuring>(*this, argument);
}

void CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()
{
    postEvent<evSwcCancelFunctionChainSecuring>(*this);
}

void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainSecuringSWCPartFinished()
{
    postEvent<evSwcFunctionChainSecuringSWCPartFinished>(*this);
}

void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached()
{
    postEvent<evSwcFunctionChainStopPositionReached>(*this);
}

void CSwcFunctionChainSecuring::receivEevSwcFunctionChainMachineStopped()
{
    postEvent<evSwcFunctionChainMachineStopped>(*this);
}

// Replaces the earlier data with clones, so later changes to the caller's parameters do not reach
// a chain already prepared. Null members are skipped, and an empty set leaves no data, with which
// both machine functions read as off.
void CSwcFunctionChainSecuring::setSecuringParameterSet(PARI::IParameterSet& set)
{
    mSecuringData.removeAll();
    for (const auto& member : set.getMembers())
        if (member.second != nullptr)
            mSecuringData.addParameterRef(PARI::CParameterPtr(member.second->clone()));
}

bool CSwcFunctionChainSecuring::securingDataBool(PARI::PARAM_ID id) const
{
    bool value = false;
    return mSecuringData.contains(id) && boolOf(PARI::CParameterPtr(mSecuringData.find(id)), value) && value;
}

void CSwcFunctionChainSecuring::switchLED(bool on)
{
    KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender::send(mLED, on);
}

// Prepares the processor in one of two ways. If the controller overrides the securing data, the
// securing setting is switched on at the pattern that carries it; otherwise a temporary break at
// the pattern's end is requested. Either way the chain is then marked active, and the result tells
// whether the override was used.
bool CSwcFunctionChainSecuring::openFunctionChain(std::int32_t argument)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return false;
    const bool override
        = mController.overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd(mSecuringData);
    std::int32_t pattern = CSWCHelper::getCurrentPatternIndex();
    // A negative argument in combination mode lets the processor adjust the position; of the three
    // indices it is given, the second becomes the pattern.
    if (argument < 0 && mController.isCombinationMode()) {
        std::int32_t first = pattern;
        std::int32_t second = pattern;
        std::int32_t third = pattern;
        processor->adjustElementPosition(first, second, third);
        pattern = second;
    }
    if (override) {
        std::int32_t at = pattern;
        PARI::CParameterPtr link;
        // Searches from the pattern back to 0 for the nearest one with a control link. From
        // pattern 3 with a link only on 1, it passes 3 and 2 and stops at 1. Without any it ends
        // at -1, and the link is then read without a pattern.
        for (; at >= 0; --at) {
            link = processor->getControlLinkParameter(PARI::SEW_INSERT_SECURING_STITCHES, at, -1, -1);
            if (!link.isNull())
                break;
        }
        if (at < 0) {
            traceText(TCSI::eTraceWarning,
                "CSwcFunctionChainSecuring::openFunctionChain()  --->  could not securing stitches - no controlLink "
                "available on this pattern");
            link = processor->getControlLinkParameter(PARI::SEW_INSERT_SECURING_STITCHES, -1, -1, -1);
        }
        pattern = at;
        bool value = false;
        // Value and pattern are saved together before the setting is overwritten, because
        // restoreInsertSecuringStitches() writes exactly this pair back. A link without a readable
        // bool is neither saved nor changed.
        if (boolOf(link, value)) {
            mSavedValue = value;
            mSavedPattern = pattern;
            setControlLink(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true), pattern);
        }
    } else {
        setControlLink(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, new PARI::CVariant(1))),
            -1);
        // Remembers that this chain asked for the break, so that restoring takes back only a break
        // of its own.
        mBreakRequested = true;
    }
    // On the override path the pattern is now the one the search found, or -1 for none; otherwise
    // it is still the current or adjusted one.
    setControlLink(boolParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, true), pattern);
    return override;
}

void CSwcFunctionChainSecuring::restoreInsertSecuringStitches()
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    // Leaves before mBreakRequested is touched, so a break that cannot be taken back now is still
    // taken back by a later call.
    if (processor == nullptr)
        return;
    // Comes before the settings are written back; the back-kick chain keeps the same order.
    mController.prepareCombinationForSewing();
    setControlLink(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, mSavedValue), mSavedPattern);
    // The chain's stop at the pattern's end goes with it, also when the
    // chain is cancelled before the stop.
    if (mBreakRequested) {
        mBreakRequested = false;
        setControlLink(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, new PARI::CVariant(0))),
            -1);
    }
    // Published only where the current pattern carries the setting itself.
    const std::int32_t current = CSWCHelper::getCurrentPatternIndex();
    if (current >= 0 && !processor->getParameterAtOrAbove(current, -1, -1, PARI::SEW_INSERT_SECURING_STITCHES).isNull())
        mController.addChangedParameter(
            processor->getControlLinkParameter(PARI::SEW_INSERT_SECURING_STITCHES, -1, -1, -1));
}

// Decides by the copy made in setSecuringParameterSet(), not by the parameters published at this
// moment.
void CSwcFunctionChainSecuring::runMachinePart()
{
    requestMachinePart(securingDataBool(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE),
        securingDataBool(PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE));
}

// Ends the chain after the machine stop: the machine part is requested first, then the settings
// are put back, and only then is the processor restarted, so that it starts with the restored
// settings. In combination mode the processor is not restarted and only the current stitch is
// updated.
void CSwcFunctionChainSecuring::finish()
{
    runMachinePart();
    restoreInsertSecuringStitches();
    if (!mController.isCombinationMode()) {
        std::int32_t pattern = mStartArgument;
        // Falls back step by step to a valid index: a start argument of 2 is used as it is, -1
        // takes the current pattern, and if that is negative too, pattern 0.
        if (pattern < 0)
            pattern = CSWCHelper::getCurrentPatternIndex();
        if (pattern < 0)
            pattern = 0;
        CSWCHelper::startProcessorAt(pattern, -1, -1, false);
        mController.doForceProcessTrigger();
    }
    mController.doUpdateCurrentStitch(-1, true);
}

// ---------------------------------------------------------------------------
// Foot-controller back-kick chain

// ROOT { main { idle (initial), working { runningSWCPart (initial), finishPending, stopPending } } }
struct CSwcFunctionChainFootControllerBackKick::Chart
    : OMChart<CSwcFunctionChainFootControllerBackKick, CSwcFunctionChainFootControllerBackKick::Chart> {
    using OMChart::OMChart;

    class CSwcFunctionChainFootControllerBackKick_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSwcFunctionChainFootControllerBackKick_main : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Only the working states let a start through to here, since idle consumes its own. A
            // second start during a chain is therefore traced and answered with a cancel and
            // restored settings.
            if (ev.getId() != evSwcStartFunctionChainFootControllerBackKick::kId)
                return OMTakeResult::NotConsumed;
            return go(*this, [this] {
                traceRefusedStart("StartFunctionChainFootControllerBackKick");
                postEvent<evSwcCancelFunctionChainFootControllerBackKick>(o());
                o().restoreInsertSecuringStitches();
            });
        }
    };

    class CSwcFunctionChainFootControllerBackKick_idle : public Leaf {
    public:
        using Leaf::Leaf;
        // Ties the controller's observation of the securing setting to this state: on while idle,
        // off for as long as the chain is working.
        void entryAction() override
        {
            o().mIdle = true;
            o().mController.observeVSRInsertSecuringStitches(true);
        }
        void exitAction() override
        {
            o().mIdle = false;
            o().mController.observeVSRInsertSecuringStitches(false);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSwcStartFunctionChainFootControllerBackKick::kId)
                return OMTakeResult::NotConsumed;
            const PARI::CParameterPtr mode
                = PARI::getParameter(PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS);
            const PARI::CVariant* value
                = mode.isNull() || !mode.hasValue() ? nullptr : mode->getValue(PARI::LAYER_TEMP);
            // Without a usable securing mode there is nothing to sew, so the machine part is
            // requested at once and the chart never enters working. With mode 0 and the thread
            // cutter active, for instance, the start leads directly to the cut.
            if (value == nullptr || !value->isNumeric() || value->getInt() == 0)
                return go(*this, [this] {
                    o().runMachinePart();
                    o().restoreInsertSecuringStitches();
                });
            // Called ahead of go(), hence before the exit action switches the observation off;
            // moving it into the transition's action would change that order.
            o().mController.insertSecuringStitches(mode, 1, 1, 0);
            return go(chart().working, [this] {
                CSwcMainDrive* drive = o().mController.getItsCSwcMainDrive();
                // Without a main drive no fading is started, but the chain enters working all the
                // same.
                if (drive != nullptr)
                    drive->doStartFading();
            });
        }
    };

    class CSwcFunctionChainFootControllerBackKick_working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Restores the settings without requesting the machine part, so a cancelled chain
            // neither cuts the thread nor raises the foot.
            if (ev.getId() == evSwcCancelFunctionChainFootControllerBackKick::kId)
                return go(chart().idle, [this] { o().restoreInsertSecuringStitches(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcFunctionChainFootControllerBackKick_step : public Leaf {
    public:
        // Both plain steps use this class: runningSWCPart finishes at once, while finishPending
        // waits for the stop position reported from outside.
        CSwcFunctionChainFootControllerBackKick_step(
            Chart& chart, OMState& parent, OMEventId event, Later next, bool finishAtOnce, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mEvent(event)
            , mNext(next)
            , mFinishAtOnce(finishAtOnce)
        {
        }
        // The controller's part is the securing request itself: it is done
        // as soon as it runs.
        void entryAction() override
        {
            // Posted instead of changing state here, because the transition into this state is
            // still under way. The event then leads on to finishPending like any other.
            if (mFinishAtOnce)
                postEvent<evSwcFunctionChainFootControllerBackKickSWCPartFinished>(o());
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != mEvent)
                return OMTakeResult::NotConsumed;
            return go(mNext(chart()));
        }

    private:
        OMEventId mEvent;
        Later mNext;
        bool mFinishAtOnce;
    };

    class CSwcFunctionChainFootControllerBackKick_stopPending : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSwcFunctionChainFootControllerBackKickMachineStopped::kId)
                return OMTakeResult::NotConsumed;
            // Unlike the securing chain's finish(), this neither restarts the processor nor
            // updates the current stitch.
            return go(chart().idle, [this] {
                o().runMachinePart();
                o().restoreInsertSecuringStitches();
            });
        }
    };

    CSwcFunctionChainFootControllerBackKick_ROOT root { *this };
    CSwcFunctionChainFootControllerBackKick_main main { *this, root, OMInitial };
    CSwcFunctionChainFootControllerBackKick_idle idle { *this, main, OMInitial };
    CSwcFunctionChainFootControllerBackKick_working working { *this, main };
    // Only this step passes true, so of the three working states it is the one that needs no event
    // from outside.
    CSwcFunctionChainFootControllerBackKick_step runningSWCPart { *this, working,
        evSwcFunctionChainFootControllerBackKickSWCPartFinished::kId, later<&Chart::finishPending>, true, OMInitial };
    CSwcFunctionChainFootControllerBackKick_step finishPending { *this, working,
        evSwcFunctionChainFootControllerBackKickStopPositionReached::kId, later<&Chart::stopPending>, false };
    CSwcFunctionChainFootControllerBackKick_stopPending stopPending { *this, working };
};

CSwcFunctionChainFootControllerBackKick::CSwcFunctionChainFootControllerBackKick(
    ISewingController& controller, OMThread* thread)
    : CSwcFunctionChain(controller, thread)
{
    mChart.make(*this);
}

CSwcFunctionChainFootControllerBackKick::~CSwcFunctionChainFootControllerBackKick() = default;

bool CSwcFunctionChainFootControllerBackKick::startBehavior()
{
    return startChart("CSwcFunctionChainFootControllerBackKick");
}

bool CSwcFunctionChainFootControllerBackKick::isWorking() const { return mChart->working.isActive(); }

void CSwcFunctionChainFootControllerBackKick::receiveEvSwcStartFunctionChainFootControllerBackKick(
    std::int32_t argument)
{
    // Only the mode is checked. A start posted while another is waiting is handled in whatever
    // state the first has led to, which in working means it is refused.
    if (!mController.isInSewingMode())
        return;
    postEvent<evSwcStartFunctionChainFootControllerBackKick>(*this, argument);
}

void CSwcFunctionChainFootControllerBackKick::receiveEvSwcCancelFunctionChainFootControllerBackKick()
{
    postEvent<evSwcCancelFunctionChainFootControllerBackKick>(*this);
}

void CSwcFunctionChainFootControllerBackKick::receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached()
{
    postEvent<evSwcFunctionChainFootControllerBackKickStopPositionReached>(*this);
}

void CSwcFunctionChainFootControllerBackKick::receiveEvSwcFunctionChainFootControllerBackKickMachineStopped()
{
    postEvent<evSwcFunctionChainFootControllerBackKickMachineStopped>(*this);
}

void CSwcFunctionChainFootControllerBackKick::restoreInsertSecuringStitches()
{
    // The back-kick only starts where the securing setting is off, so off
    // is what it puts back.
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    // Checked first, so that without a processor the combination is not prepared either.
    if (processor == nullptr)
        return;
    mController.prepareCombinationForSewing();
    // Writes fixed constants, not a saved pair as the securing chain does, so it can run at any
    // time, even when no chain was started.
    setControlLink(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, kRestoreValue), kRestorePattern);
    const PARI::CParameterPtr current
        = processor->getControlLinkParameter(PARI::SEW_INSERT_SECURING_STITCHES, -1, -1, -1);
    // Read back after the write, so the controller is handed the setting now in force; a link
    // without a value is not passed on.
    if (!current.isNull() && current.hasValue())
        mController.addChangedParameter(current);
}

// Reads the published settings only when the machine part is due, so a change made while the chain
// was running still counts. If both are off or missing, nothing is requested.
void CSwcFunctionChainFootControllerBackKick::runMachinePart()
{
    requestMachinePart(publishedBool(PARI::SEW_THREAD_CUTTER_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE),
        publishedBool(PARI::SEW_PRESSER_FOOT_RAISING_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE));
}

} // namespace SWC

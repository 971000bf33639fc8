/*
 * Turns the beats of the coordinate windows into moves of the logical axes. The beats reach a
 * small state chart as triggers: while it is active, a relative beat fetches the next command into
 * mCurrentCommand and moves the needle axes, and an absolute beat completes that same command and
 * moves the fabric and upper feeds. Between them mClutchState carries whether the command engages
 * the needle bar clutch. Stitch updates and tie-up releases are posted instead and handled by the
 * enclosing state, so silent mode drops beats but not these. Axes, processor and configuration may
 * be absent, and steps that need them are then skipped.
 */
#include "swc/swc/cswccoorddistributor.h"

#include "frame/mmu/ctypedevent.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcaxisneedlebarclutch.h"
#include "swc/swc/cswcaxispresserfootpressure.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswcaxisupperfeedy.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/iswcthreadtensionstrategy.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace SWC {

// Makes one event class per trigger. The id becomes the class's kId, which the chart uses as a
// case label, so two triggers handled in the same switch must not share an id.
#define ZEL_SWC_DISTRIBUTOR_TRIGGER(name, id)                                                                          \
    class name##_CSwcCoordDistributor_Event                                                                            \
        : public MMU::CTypedEvent<name##_CSwcCoordDistributor_Event, id, 0, CSwcCoordDistributor> {                    \
    public:                                                                                                            \
        ZEL_EVENT(name##_CSwcCoordDistributor_Event)                                                                   \
    };
ZEL_SWC_DISTRIBUTOR_TRIGGER(toEnterSilentMode, 31000)
ZEL_SWC_DISTRIBUTOR_TRIGGER(toExitSilentMode, 31001)
ZEL_SWC_DISTRIBUTOR_TRIGGER(toNotifyEnterAbsoluteCoordsWindow, 31002)
ZEL_SWC_DISTRIBUTOR_TRIGGER(toNotifyEnterRelativeCoordsWindow, 31003)
ZEL_SWC_DISTRIBUTOR_TRIGGER(toSWCStartCurrentCombination, 31004)
#undef ZEL_SWC_DISTRIBUTOR_TRIGGER

namespace {

    // The command type given to clones that serve just to carry a fabric feed to moveFabricFeedY,
    // in releaseDedicatedTieUpStitchesNow and doForcedFeedStep.
    constexpr std::int32_t kSew = 10;

    // Reads a list from the temporary layer. A parameter that is absent, has no value there or is
    // of another type gives an empty list, which checkAllowedNeedleBarRange takes as "no
    // restriction".
    std::vector<double> publishedList(PARI::PARAM_ID id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        if (!parameter.hasValue())
            return {};
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        if (value == nullptr || value->getType() != PARI::VECT_DOUBLE)
            return {};
        return value->getDoubleVector();
    }

    // The result of the read is ignored on purpose of the fallback: value starts as the fallback
    // and keeps it when nothing is written.
    std::int32_t publishedInt(PARI::PARAM_ID id, std::int32_t fallback)
    {
        std::int32_t value = fallback;
        PARI::getIntParameterValue(id, value);
        return value;
    }

    // True needs both a successful read and a true value, so a parameter that cannot be read
    // counts as false.
    bool publishedBool(PARI::PARAM_ID id)
    {
        bool value = false;
        return PARI::getBoolParameterValue(id, value) && value;
    }

    // The form must consume exactly one double; "%5.3f" with 1.25 gives "1.250". Text beyond 47
    // characters is cut off, since the buffer also holds the terminating zero.
    std::string format(const char* form, double value)
    {
        char text[48];
        std::snprintf(text, sizeof(text), form, value);
        return text;
    }

    // The cast makes the argument match the %d of the forms on platforms where std::int32_t is not
    // int.
    std::string formatInt(const char* form, std::int32_t value)
    {
        char text[48];
        std::snprintf(text, sizeof(text), form, static_cast<int>(value));
        return text;
    }

} // namespace

// ROOT { working { sewing { active (initial), silent } } }
struct CSwcCoordDistributor::Chart : OMChart<CSwcCoordDistributor, CSwcCoordDistributor::Chart> {
    using OMChart::OMChart;

    class CSwcCoordDistributor_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSwcCoordDistributor_working : public Composite {
    public:
        using Composite::Composite;
    };

    // Handles what both inner states leave unconsumed, so the events below work in active and in
    // silent mode alike.
    class CSwcCoordDistributor_sewing : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toSWCStartCurrentCombination_CSwcCoordDistributor_Event::kId:
                // A start while the main drive runs is swallowed here: it is consumed without a
                // transition, and a silent chart stays silent.
                if (o().mController->isMainDriveRunning())
                    return OMTakeResult::Consumed;
                // The transition targets sewing itself, so the chart ends up in its initial leaf,
                // active, even when it was silent before.
                return go(*this, [this] { o().mGetter->startCurrentCombination(o().mCurrentCommand); });
            case evSwcUpdateCurrentStitch::kId:
                // Dropped while the shaft turns.
                if (!o().mController->isMainDriveRunning())
                    o().updateCurrentStitchNow(static_cast<const evSwcUpdateCurrentStitch&>(ev).first);
                return OMTakeResult::Consumed;
            case evSwcUpdateCurrentStitchImmediately::kId:
                // Unlike the case above, there is no look at the main drive: this update is
                // applied while the shaft turns too.
                o().updateCurrentStitchNow(static_cast<const evSwcUpdateCurrentStitchImmediately&>(ev).first);
                return OMTakeResult::Consumed;
            case evSwcReleaseDedicatedTieUpStitches::kId:
                o().releaseDedicatedTieUpStitchesNow(static_cast<const evSwcReleaseDedicatedTieUpStitches&>(ev).first);
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CSwcCoordDistributor_active : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toNotifyEnterAbsoluteCoordsWindow_CSwcCoordDistributor_Event::kId:
                // A transition of active to itself, with the beat as its action; the state
                // afterwards is active again, ready for the next beat.
                return go(*this, [this] { o().absoluteBeat(); });
            case toNotifyEnterRelativeCoordsWindow_CSwcCoordDistributor_Event::kId:
                return go(*this, [this] { o().relativeBeat(); });
            case toEnterSilentMode_CSwcCoordDistributor_Event::kId:
                // The switch is static and so holds for the logical axes as a whole, not just for
                // those of this distributor. It is undone in the exit action of silent.
                return go(chart().silent, [] { CSwcLogicalAxis::setMovesEnabled(false); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CSwcCoordDistributor_silent : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { traceText(TCSI::eTraceInfo, "CSwcCoordDistributor -----> silent entered "); }
        // However silent mode is left (a start of the combination re-enters
        // sewing too), the axes move again.
        void exitAction() override { CSwcLogicalAxis::setMovesEnabled(true); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toExitSilentMode_CSwcCoordDistributor_Event::kId)
                return go(chart().active);
            // Beats in silent mode are dropped.
            if (ev.getId() == toNotifyEnterAbsoluteCoordsWindow_CSwcCoordDistributor_Event::kId
                || ev.getId() == toNotifyEnterRelativeCoordsWindow_CSwcCoordDistributor_Event::kId)
                return OMTakeResult::Consumed;
            // Stitch updates, tie-up releases and the start of the combination go on to sewing.
            return OMTakeResult::NotConsumed;
        }
    };

    // The order of declaration matters: members are initialised from top to bottom, and each state
    // takes its parent by reference, so a parent has to stand above its children. OMInitial marks
    // the child that is entered by default.
    CSwcCoordDistributor_ROOT root { *this };
    CSwcCoordDistributor_working working { *this, root, OMInitial };
    CSwcCoordDistributor_sewing sewing { *this, working, OMInitial };
    CSwcCoordDistributor_active active { *this, sewing, OMInitial };
    CSwcCoordDistributor_silent silent { *this, sewing };
};

// The controller comes as a reference and so cannot be missing, whereas axes may be null: the axis
// getters then answer null and the moves are left out.
std::unique_ptr<ISwcCoordDistributor> createCoordDistributor(
    ISewingController& controller, OMThread* thread, CSwcAxisServer* axes)
{
    return std::make_unique<CSwcCoordDistributor>(&controller, thread, axes);
}

// The mixed getter is in use until doReadConfiguration chooses otherwise. With a processor at
// hand, a first command is fetched on an empty predecessor, and a copy goes to mHeld[2], so that
// the first beat already has a previous command for its thread consumption.
CSwcCoordDistributor::CSwcCoordDistributor(ISewingController* controller, OMThread* thread, CSwcAxisServer* axes)
    : OMReactive(thread)
    , mController(controller)
    , mAxes(axes)
    , mPlainGetter(controller, this, axes)
    , mMixedGetter(controller, this, axes)
    , mGetter(&mMixedGetter)
{
    if (controller == nullptr)
        TCSI::assertFailed("cswccoorddistributor", __LINE__);
    mChart.make(*this);
    createStrategies();
    if (USPI::IUniversalSewingProcessor* usp = processor()) {
        RcCommand none;
        mCurrentCommand = usp->getNextUspDualLayeredCommand(none);
        mHeld[2] = copyOf(mCurrentCommand);
    }
}

// Defaulted here, where Chart is a complete type, because outside this source it can only be
// declared.
CSwcCoordDistributor::~CSwcCoordDistributor() = default;

// Null without a controller. Callers test the result, since the controller can also answer null.
USPI::IUniversalSewingProcessor* CSwcCoordDistributor::processor() const
{
    return mController != nullptr ? mController->getItsIUniversalSewingProcessor() : nullptr;
}

CSwcConfiguration* CSwcCoordDistributor::configuration() const
{
    return mController != nullptr ? mController->getItsCSwcConfiguration() : nullptr;
}

// Gives an empty pointer when there is no processor. Callers hand it straight to the read helpers
// and preset the value they want to fall back to, such as the radius limit of 0.1 in
// hasStitchInStitchSituation.
PARI::CParameterPtr CSwcCoordDistributor::controlLink(PARI::PARAM_ID id) const
{
    USPI::IUniversalSewingProcessor* usp = processor();
    return usp != nullptr ? usp->getControlLinkParameter(id, -1, -1, -1) : PARI::CParameterPtr();
}

// This getter and the seven after it answer null when there is no axis server, which is why every
// use is guarded by its own test.
CSwcLogicalAxis* CSwcCoordDistributor::npx() const
{
    return mAxes != nullptr ? mAxes->getNeedlePositionXAxis() : nullptr;
}
CSwcLogicalAxis* CSwcCoordDistributor::npy() const
{
    return mAxes != nullptr ? mAxes->getNeedlePositionYAxis() : nullptr;
}
CSwcLogicalAxis* CSwcCoordDistributor::ffx() const { return mAxes != nullptr ? mAxes->getFabricFeedXAxis() : nullptr; }
CSwcLogicalAxis* CSwcCoordDistributor::ffy() const { return mAxes != nullptr ? mAxes->getFabricFeedYAxis() : nullptr; }
CSwcLogicalAxis* CSwcCoordDistributor::ufy() const { return mAxes != nullptr ? mAxes->getAxisUpperFeedY() : nullptr; }
CSwcLogicalAxis* CSwcCoordDistributor::nbc() const
{
    return mAxes != nullptr ? mAxes->getNeedleBarClutchAxis() : nullptr;
}
CSwcLogicalAxis* CSwcCoordDistributor::tt() const { return mAxes != nullptr ? mAxes->getAxisThreadTension() : nullptr; }
CSwcLogicalAxis* CSwcCoordDistributor::pfp() const
{
    return mAxes != nullptr ? mAxes->getAxisPresserFootPressure() : nullptr;
}

bool CSwcCoordDistributor::isSilent() const { return mChart->silent.isActive(); }

// A failed start is traced and returned, but the set-up below is still carried out, so the axes
// have their configured values either way.
bool CSwcCoordDistributor::startBehavior()
{
    bool started = TCSI::CObservableReactive::startBehavior();
    if (!started)
        traceText(TCSI::eTraceWarning, " CSwcCoordDistributor::startBehavior() failed !!!");
    // Each setting goes to the one axis it concerns and is skipped if that axis does not exist;
    // without a configuration the axes keep what they have.
    if (CSwcConfiguration* c = configuration()) {
        if (mAxes != nullptr)
            mAxes->setOnAllAxes(c->MyNotifyDifferentMaxTraversingRangeOnly());
        if (CSwcLogicalAxis* axis = tt())
            axis->setMappingActive(c->MyMappingSewThreadTensionToZelThreadTensionIsActive());
        if (CSwcLogicalAxis* axis = pfp())
            axis->setMappingActive(c->MyMappingSewPresserFootPressureToZelPresserFootPressureIsActive());
        if (CSwcLogicalAxis* axis = nbc())
            axis->setSpeedRestriction(c->MyNeedleBarClutchSpeedRestriction());
    }
    // These two steps need no configuration and therefore stand outside the block above.
    selectDefaultShifter();
    passToCommandSupplier(0);
    return started;
}

// Prepares the strategies 11 down to 8 and picks the command getter. It can be called again later:
// a getter already in use is left alone.
bool CSwcCoordDistributor::doReadConfiguration()
{
    bool prepared = true;
    // prepare() stands on the left of && so that it runs for every strategy present. If 10 fails
    // and 9 succeeds, 9 is still prepared and the result stays false.
    for (std::size_t index : { std::size_t { 11 }, std::size_t { 10 }, std::size_t { 9 }, std::size_t { 8 } })
        if (mStrategies[index])
            prepared = mStrategies[index]->prepare() && prepared;
    CSwcConfiguration* c = configuration();
    // The cast gives both branches a common pointer type, as the two getters are of different
    // classes.
    ISwcCommandGetter* chosen = c != nullptr && c->MyEnableGetSeparatedCoords()
        ? static_cast<ISwcCommandGetter*>(&mPlainGetter)
        : &mMixedGetter;
    if (chosen != mGetter) {
        // The new getter takes over the window flag before it is put to use; otherwise a change
        // inside a window would lose that the window is open.
        chosen->setInWindowFlag(mGetter->getInWindowFlag() == 1);
        mGetter = chosen;
    }
    return prepared;
}

// The trigger lives on this stack frame, so it has to be handled before dispatchNow returns. The
// other four triggers work the same way, in contrast to the posted events further down.
void CSwcCoordDistributor::toEnterSilentMode()
{
    toEnterSilentMode_CSwcCoordDistributor_Event trigger;
    dispatchNow(trigger);
}

void CSwcCoordDistributor::toExitSilentMode()
{
    toExitSilentMode_CSwcCoordDistributor_Event trigger;
    dispatchNow(trigger);
}

void CSwcCoordDistributor::toNotifyEnterAbsoluteCoordsWindow()
{
    toNotifyEnterAbsoluteCoordsWindow_CSwcCoordDistributor_Event trigger;
    dispatchNow(trigger);
}

void CSwcCoordDistributor::toNotifyEnterRelativeCoordsWindow()
{
    toNotifyEnterRelativeCoordsWindow_CSwcCoordDistributor_Event trigger;
    dispatchNow(trigger);
}

void CSwcCoordDistributor::toSWCStartCurrentCombination()
{
    toSWCStartCurrentCombination_CSwcCoordDistributor_Event trigger;
    dispatchNow(trigger);
}

// Posted, not dispatched: the caller goes on before the stitch is updated. Whether the shaft turns
// is checked when the event is handled, not here.
void CSwcCoordDistributor::updateCurrentStitch(std::int32_t parameterId)
{
    postEvent<evSwcUpdateCurrentStitch>(*this, parameterId);
}

// This is posted as well. "Immediately" refers to the handler, which does not wait for the main
// drive to stand.
void CSwcCoordDistributor::updateCurrentStitchImmediately(std::int32_t parameterId)
{
    postEvent<evSwcUpdateCurrentStitchImmediately>(*this, parameterId);
}

// The work is done in releaseDedicatedTieUpStitchesNow when the event is taken from the queue.
void CSwcCoordDistributor::releaseDedicatedTieUpStitches(std::int32_t count)
{
    postEvent<evSwcReleaseDedicatedTieUpStitches>(*this, count);
}

// The relative beat: the next command's absolute layer.
void CSwcCoordDistributor::relativeBeat()
{
    // Starts as true so that without a clutch axis the needle position is still recorded.
    bool clutched = true;
    if (CSwcLogicalAxis* clutch = nbc())
        clutch->getNeedleBarClutchState(clutched);
    // The position must be read before fetchNextCommand, which moves the needle axes to the next
    // stitch. It is the start point in doMoveAbsoluteXAxis and the place to return to in
    // insertSecuringStitches. While the bar is not clutched, the old position stays, since the
    // needle does not follow the axis.
    if (clutched) {
        if (CSwcLogicalAxis* axis = npx())
            axis->getLastValue(mClutchNeedlePositionX);
        if (CSwcLogicalAxis* axis = npy())
            axis->getLastValue(mClutchNeedlePositionY);
    }
    fetchNextCommand();
    // Reports where the needle last went in, but not for a command that engages the clutch.
    // Without a needle axis the reported value is 0.
    if (!mClutchState) {
        float actual = 0.0F;
        if (CSwcLogicalAxis* axis = npx())
            axis->getActualValue(actual);
        mController->addChangedParameter(
            PARI::makeParameter(PARI::SEW_LAST_NPX_PENETRATION, new PARI::CVariant(actual)));
    }
    mController->setTestPin2(0);
    mController->notifyElementPointer(true);
}

// Replaces mCurrentCommand by the next command to sew, passing over stitches that are too close
// together, and moves the needle axes to it.
void CSwcCoordDistributor::fetchNextCommand()
{
    // After a fetch that gave nothing the current command is empty. The search for a predecessor
    // then goes through mHeld[0], mHeld[2] and a copy of mHeld[1], and gives up if all are empty.
    if (!mCurrentCommand)
        mCurrentCommand = mHeld[0] ? mHeld[0] : mHeld[2] ? mHeld[2] : copyOf(mHeld[1]);
    if (!mCurrentCommand)
        return;
    // A one-time request: the measured length is set to 0 before the next command is fetched, so
    // that the fetch already sees the new length, and the request is then cleared.
    if (mLmsResetRequest) {
        if (USPI::IUniversalSewingProcessor* usp = processor())
            usp->setControlLinkValue(PARI::makeParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(0.0F)),
                nullptr, true, true, false, PARI::LAYER_TEMP);
        mLmsResetRequest = false;
    }
    RcCommand command;
    double skippedFeedY = 0.0;
    // The bound ends the search when a pattern yields one skippable stitch after another: the
    // eighth command is used even if it should be skipped.
    for (std::int32_t fetch = 0; fetch < 8; ++fetch) {
        command = copyOf(mCurrentCommand);
        // The flag is for the first fetch of the loop; it is cleared before the call, so repeated
        // fetches get false.
        const bool flag = mFetchFlag;
        mFetchFlag = false;
        mGetter->getNextCommand(command, flag);
        if (!command)
            break;
        // The stitch-in-stitch radius sums each command's own feed once;
        // the command then carries the feed of those skipped before it.
        const bool skip = hasStitchInStitchSituation(command) || command->isZeroStitch();
        // Without this the fabric would fall short by the feed of the commands left out.
        command->setFabricFeedY(command->getFabricFeedY() + skippedFeedY);
        // A command with a break mode ends the search even when it is a zero stitch, so that the
        // break is not passed over.
        if (!skip || command->getBreakMode() != 0)
            break;
        // Assigned, not added, because the command already includes the earlier feeds. With a
        // limit of 0.1, monitor 4 and feeds of 0.04, 0.04 and 0.05, the sum runs 0.04, 0.08, and
        // the third command is sewn with 0.13.
        skippedFeedY = command->getFabricFeedY();
    }
    mCurrentCommand = command;
    if (!command)
        return;
    // Kept as fetched, because the current command can be altered later, for instance when its
    // feeds are set to 0 for tie-up stitches. insertTieUpCommand starts from these values.
    mLastPositionX = command->getPositionX();
    mLastFabricFeedY = command->getFabricFeedY();
    // Has to follow the assignment of mCurrentCommand, as doMoveAbsoluteXAxis asks that member
    // whether the stitch is a move.
    handleAbsoluteCoords(command);
    mController->doForceNotification();
}

// Measures how far the fabric has moved since the last stitch that was far enough away, and
// answers true if the command is to be skipped. The sums live in members and grow over several
// calls, so call it exactly once per fetched command.
bool CSwcCoordDistributor::hasStitchInStitchSituation(RcCommand& command)
{
    if (command->isForceStitchInStitch())
        return false;
    std::int32_t monitor = 0;
    if (!readIntValue(controlLink(PARI::SEW_STITCH_IN_STITCH_MONITOR), monitor) || monitor == 0)
        return false;
    // The monitor value selects the reaction: 1 traces, 2 traces and shifts the needle, 3 shifts,
    // 4 traces and skips, 5 skips. Other values except 0 still keep the sums up to date but cause
    // no reaction.
    const bool trace = monitor == 1 || monitor == 2 || monitor == 4;
    const bool move = monitor == 2 || monitor == 3;
    const bool skip = monitor == 4 || monitor == 5;
    double limit = 0.1;
    readDoubleValue(controlLink(PARI::SEW_STITCH_IN_STITCH_RADIUS), limit);
    mAccumulatedY += command->getFabricFeedY();
    mAccumulatedX += command->getFabricFeedX() + command->getPositionY();
    const double radius = std::sqrt(mAccumulatedX * mAccumulatedX + mAccumulatedY * mAccumulatedY);
    // Tested after the sums, so the feed of a move counts towards the distance although the move
    // itself is neither skipped nor shifted, and does not restart the sums.
    if (isMove(command))
        return false;
    // Far enough: the next distance is measured from this stitch. Below the limit the sums stay,
    // so small feeds add up; 0.03 across and 0.04 along give a radius of 0.05, still under 0.1.
    if (radius >= limit) {
        mAccumulatedX = 0.0;
        mAccumulatedY = 0.0;
        return false;
    }
    if (trace)
        traceText(TCSI::eTraceInfo,
            " Radius = " + format("%3.3f", radius) + "  ----> hasStitchInStitchSituation at  " + positionText());
    if (skip)
        return true;
    if (move) {
        const double x = command->getPositionX();
        // Sets the needle beside the previous hole while the stitch is still sewn. The direction
        // turns at -4.0 so that the shift does not lead further out on that side: -4.0 becomes
        // -4.5, but -4.2 becomes -3.7.
        command->setPositionX(x >= -4.0 ? x - 0.5 : x + 0.5);
    }
    return false;
}

// Sends the needle to x. The second value is added to x for the last argument of doMove; it is the
// command's position Y on a beat and 0 when insertSecuringStitches takes the needle back.
void CSwcCoordDistributor::doMoveAbsoluteXAxis(double x, double second)
{
    CSwcLogicalAxis* axis = npx();
    if (mCurrentCommand && axis != nullptr) {
        // The shifter needs the old and the new position, so the last value is read before doMove
        // below.
        float last = 0.0F;
        axis->getLastValue(last);
        if (mActiveShifter != nullptr)
            mActiveShifter->notifyNewNeedlePosition(last, static_cast<float>(x));
    }
    if (axis != nullptr)
        axis->doMove(mClutchNeedlePositionX, static_cast<float>(x), static_cast<float>(x + second));
    const bool lastMove = isMove(mHeld[2]);
    const bool currentMove = isMove(mCurrentCommand);
    // Told for each needle move, with false as well, so that an ordinary stitch takes back the
    // skip of a move before it.
    if (CSwcLogicalAxis* clutch = nbc())
        clutch->doSkipStitch(currentMove);
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        traceText(TCSI::eTraceInfo,
            std::string("CSwcCoordDistributor::doMoveAbsoluteXAxis()  Actual 0  Last ") + (lastMove ? "1" : "0")
                + "  Next " + (currentMove ? "1" : "0"));
}

// Carries out the absolute layer of a command. The command's position Y is not sent to the needle
// Y axis, which gets 0; it goes into the X move and into the thread consumption.
void CSwcCoordDistributor::handleAbsoluteCoords(RcCommand& command)
{
    if (!command)
        return;
    doMoveAbsoluteXAxis(command->getPositionX(), command->getPositionY());
    if (CSwcLogicalAxis* axis = npy())
        axis->doMove(0.0F);
    // The thread needed is the distance between two stitches: the feed of the held command plus
    // the position Y of the new one. With a feed X of 1, a position Y of 2 and a feed Y of 4 it is
    // the root of 9 + 16, that is 5 mm.
    if (mHeld[2]) {
        const double x = mHeld[2]->getFabricFeedX() + command->getPositionY();
        const double y = mHeld[2]->getFabricFeedY();
        const double consumption = std::sqrt(x * x + y * y);
        if (getTraceArea().isEnabled(TCSI::eTraceInfo))
            traceText(TCSI::eTraceInfo,
                "ThreadConsumption = " + format("%2.3f", consumption) + " mm" + "  ----> at  " + positionText()
                    + "  Achtung: Knotguard noch nicht berücksichtigt......");
        if (mActiveShifter != nullptr)
            mActiveShifter->notifyNewThreadConsumption(static_cast<float>(consumption));
    }
    // Called with tracing off too, because it also counts the commands of the segment.
    traceAbsoluteCoords(command);
}

// The absolute beat: the current command's relative layer.
void CSwcCoordDistributor::absoluteBeat()
{
    if (mCurrentCommand) {
        // The getter works on the member itself, hence the second test before the command is used.
        mGetter->getRelativeCommand(mCurrentCommand);
        if (mCurrentCommand)
            handleRelativeCoords(mCurrentCommand);
    }
    // mClutchState holds for one beat. A command that engages sets it, this beat clears it and
    // engages; the next beat releases the clutch again unless another command has set it
    // meanwhile.
    if (!mClutchState) {
        const bool involved = isClutchInvolved();
        if (CSwcLogicalAxis* clutch = nbc()) {
            clutch->setMyIsNeedleBarClutchInvolved(involved);
            clutch->setNeedleBarClutch(false);
        }
    } else {
        mClutchState = false;
        applyNeedleBarClutchOfCommand(true);
    }
    mController->setTestPin2(0);
}

// One of the two saying yes is enough. The controller is asked first, and the processor is left
// out if it does not exist.
bool CSwcCoordDistributor::isClutchInvolved()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    return mController->queryProcessorState() || (usp != nullptr && usp->queryProcessorState());
}

void CSwcCoordDistributor::applyNeedleBarClutchOfCommand(bool engage)
{
    // Read before the request is made, so the clutch is told the involvement as it was before
    // setClutchRequest.
    const bool involved = isClutchInvolved();
    if (engage && !involved)
        mController->setClutchRequest(engage);
    if (CSwcLogicalAxis* clutch = nbc()) {
        clutch->setMyIsNeedleBarClutchInvolved(involved);
        clutch->setNeedleBarClutch(engage);
    }
}

// The one way feed Y goes to its axis, so that the length measurement learns of each feed,
// including those of tie-up steps.
void CSwcCoordDistributor::moveFabricFeedY(const RcCommand& command)
{
    const double feed = command->getFabricFeedY();
    const PARI::CParameterPtr correction = controlLink(PARI::SEW_LMS_CORRECTION);
    if (controlLink(PARI::SEW_LMS_CURRENT_LENGTH).hasValue() && correction) {
        // The value is set on a clone, which leaves the linked parameter as it is, and is handed
        // to the processor before the axis moves.
        const PARI::CParameterPtr copy(correction->clone());
        copy->setTempFloat(static_cast<float>(feed));
        if (USPI::IUniversalSewingProcessor* usp = processor())
            usp->setControlLinkValue(copy, nullptr, true, true, false, PARI::LAYER_TEMP);
    }
    if (CSwcLogicalAxis* axis = ffy())
        axis->doMove(static_cast<float>(feed));
}

// Carries out the relative layer. The upper feed is derived from the same feed Y with a balance of
// its own; the fabric feeds are sent as they stand in the command.
void CSwcCoordDistributor::handleRelativeCoords(RcCommand& command)
{
    if (!command)
        return;
    if (CSwcLogicalAxis* axis = ffx())
        axis->doMove(static_cast<float>(command->getFabricFeedX()));
    moveFabricFeedY(command);
    if (CSwcLogicalAxis* axis = ufy())
        axis->doMove(static_cast<float>(balanceUpperFeed(command->getFabricFeedY())));
    traceRelativeCoords(command);
}

// Keeps the decision for the coming beats: relativeBeat reports no needle penetration while the
// state is set, and absoluteBeat engages the clutch and clears it.
void CSwcCoordDistributor::fitBalanceAndEngageClutch(RcCommand& command)
{
    mClutchState = true;
    fitBalance(command);
}

void CSwcCoordDistributor::fitBalanceAndReleaseClutch(RcCommand& command)
{
    mClutchState = false;
    fitBalance(command);
}

// Changes the command in place, so it must be applied once per command; a second call would add
// the balance again.
void CSwcCoordDistributor::fitBalance(RcCommand& command)
{
    if (!command)
        return;
    command->setFabricFeedX(balanceX(command->getFabricFeedX()));
    command->setFabricFeedY(balanceY(command->getFabricFeedY()));
}

namespace {

    // The balance of one direction: value + balance x 100 x resolution within
    // the limits, unless the pattern type or a selective balance says no.
    double balanced(double value, const PARI::CParameterPtr& patternType, const PARI::CParameterPtr& selective,
        const PARI::CParameterPtr& actionBalanced, const PARI::CParameterPtr& balance, PARI::PARAM_ID balanceId,
        double resolution, double lower, double upper)
    {
        // Type 44 is returned as it came, without the limits. The same goes for the other early
        // returns below: a value that is not balanced is not limited either.
        std::int32_t type = 0;
        if (readIntValue(patternType, type) && type == 44)
            return value;
        bool isSelective = false;
        // With a selective balance, just those actions marked with 1 are balanced; an action whose
        // mark cannot be read is left alone.
        if (readBoolValue(selective, isSelective) && isSelective) {
            std::int32_t action = 0;
            if (!readIntValue(actionBalanced, action) || action != 1)
                return value;
        }
        if (!balance)
            return value;
        if (balance->getId() != balanceId) {
            TCSI::assertFailed("cswccoorddistributor", __LINE__);
            return value;
        }
        double amount = 0.0;
        if (!readDoubleValue(balance, amount))
            return value;
        // With a balance of 0.05 and a resolution of 0.02 the feed grows by 0.1: 2.0 becomes 2.1,
        // while 4.95 stops at an upper limit of 5.0.
        return std::clamp(value + amount * 100.0 * resolution, lower, upper);
    }

    // Without the axis the limits are symmetrical around 0, from -fallback to +fallback.
    void limitsOf(CSwcLogicalAxis* axis, double fallback, double& lower, double& upper)
    {
        lower = -fallback;
        upper = fallback;
        if (axis == nullptr)
            return;
        float minMm = 0.0F;
        float maxMm = 0.0F;
        axis->getMinMm(minMm);
        axis->getMaxMm(maxMm);
        lower = minMm;
        upper = maxMm;
    }

} // namespace

// Limits to -1.08 and 1.08 when there is no feed axis. Without a configuration the resolution is
// 0, so the balance adds nothing and just the limits take effect.
double CSwcCoordDistributor::balanceX(double value)
{
    double lower = 0.0;
    double upper = 0.0;
    limitsOf(mAxes != nullptr ? mAxes->getFabricFeedXAxis() : nullptr, 1.08, lower, upper);
    CSwcConfiguration* c = configuration();
    return balanced(value, controlLink(PARI::SEW_PATTERN_TYPE), controlLink(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X),
        controlLink(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED), controlLink(PARI::SEW_BALANCE_X), PARI::SEW_BALANCE_X,
        c != nullptr ? c->MyBalanceXResolution() : 0.0, lower, upper);
}

double CSwcCoordDistributor::balanceY(double value)
{
    double lower = 0.0;
    double upper = 0.0;
    limitsOf(ffy(), 5.0, lower, upper);
    CSwcConfiguration* c = configuration();
    return balanced(value, controlLink(PARI::SEW_PATTERN_TYPE), controlLink(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y),
        controlLink(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED), controlLink(PARI::SEW_BALANCE_Y), PARI::SEW_BALANCE_Y,
        c != nullptr ? c->MyBalanceYResolution() : 0.0, lower, upper);
}

// Unlike balanceX and balanceY it asks neither the pattern type nor a selective balance, and the
// limits apply to every value.
double CSwcCoordDistributor::balanceUpperFeed(double value)
{
    double balance = 0.0;
    readDoubleValue(controlLink(PARI::SEW_BALANCE_UPPER_Y), balance);
    CSwcConfiguration* c = configuration();
    // An amount of 0.1 makes the feed longer in either direction: 2.0 becomes 2.1 and -2.0 becomes
    // -2.1.
    const double amount = balance * 100.0 * (c != nullptr ? c->MyBalanceYResolution() : 0.0);
    // A negative feed moves further down.
    const double moved = value >= 0.0 ? value + amount : value - amount;
    double lower = 0.0;
    double upper = 0.0;
    limitsOf(ufy(), 5.0, lower, upper);
    return std::clamp(moved, lower, upper);
}

// Carries out both layers of a command in one go, without waiting for the beats. The balance has
// to come first, since handleRelativeCoords sends the feeds as they stand. Nothing happens while
// no pattern is current.
void CSwcCoordDistributor::processCommandAtOnce(RcCommand& command)
{
    if (!command || CSWCHelper::getCurrentPatternIndex() < 0)
        return;
    fitBalance(command);
    handleAbsoluteCoords(command);
    handleRelativeCoords(command);
    applyNeedleBarClutchOfCommand(isMove(command));
}

void CSwcCoordDistributor::resumeTieUpStitches()
{
    // The SEW parameter decides whether there is anything to resume, while the number of stitches
    // released comes from ZEL_TIE_UP_STITCHES.
    if (publishedInt(PARI::SEW_TIE_UP_STITCHES, 0) <= 0)
        return;
    releaseConfiguredTieUpStitches(0);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::getParameter(PARI::SEW_TIE_UP_STITCHES));
}

// The position is written back whatever the answer, so a false answer can go with a position that
// has been moved. Without a command the answer is false.
bool CSwcCoordDistributor::adjustCommandToAllowedRange(RcCommand& command, bool adjust)
{
    if (!command)
        return false;
    double x = command->getPositionX();
    bool changed = false;
    const bool allowed = checkAllowedNeedleBarRange(x, adjust, changed);
    command->setPositionX(x);
    return allowed;
}

bool CSwcCoordDistributor::checkAllowedNeedleBarRange(double& value, bool adjust, bool& changed)
{
    changed = false;
    const std::vector<double> allowed = publishedList(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE);
    // The list holds pairs of lower and upper edge; an odd value at the end is ignored.
    const std::size_t ranges = allowed.size() / 2;
    auto within = [&](double x, double tolerance) {
        for (std::size_t i = 0; i < ranges; ++i)
            if (x >= allowed[2 * i] - tolerance && x <= allowed[2 * i + 1] + tolerance)
                return true;
        return false;
    };
    if (ranges > 0 && adjust && !within(value, 0.0)) {
        // Into the nearest range, half the tolerance inside its edge.
        const double margin = mController->getRestrictedRangeXTolerance() / 2.0;
        double best = value;
        double distance = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < ranges; ++i) {
            const double from = allowed[2 * i];
            const double to = allowed[2 * i + 1];
            const double middle = (from + to) / 2.0;
            // The middle keeps the margin from reaching past a narrow range. For ranges -4.5 to -1
            // and 1 to 4.5 with a margin of 0.1, a value of 0.3 has the targets -1.1 and 1.1 and
            // takes 1.1, the nearer one. In a range from 1.0 to 1.1 the target is 1.05.
            const double target = value < from ? std::min(from + margin, middle) : std::max(to - margin, middle);
            if (std::fabs(target - value) < distance) {
                distance = std::fabs(target - value);
                best = target;
            }
        }
        value = best;
        changed = true;
    }
    // The mark is set here but not cleared, so the barriers go on being respected after the drive
    // has stopped, until the mark is taken back elsewhere.
    if (mController->isMainDriveRunning())
        mController->setDistributorMark(true);
    if (mController->isDistributorMarkSet()) {
        const std::vector<double> barriers = publishedList(PARI::ZEL_NEEDLE_BAR_BARRIER);
        // Starting from the target means that without a needle axis there is no distance to
        // travel, and the barriers are passed over.
        float last = static_cast<float>(value);
        if (CSwcLogicalAxis* axis = npx())
            axis->getLastValue(last);
        if (std::fabs(value - last) > 0.05) {
            for (std::size_t i = 0; i + 1 < barriers.size(); i += 2) {
                // The two edges of a barrier may be stored in either order.
                const double from = std::min(barriers[i], barriers[i + 1]);
                const double to = std::max(barriers[i], barriers[i + 1]);
                // A needle on one side may not go into or across the barrier and is held 0.1
                // before it. With a barrier from -0.5 to 0.5, a needle at -2 sent to 3 stops at
                // -0.6; one coming from 2 and sent to 0 stops at 0.6.
                if (last <= from && value > from) {
                    value = CSWCHelper::roundTo(from - 0.1, 0.01);
                    changed = true;
                } else if (last >= to && value < to) {
                    value = CSWCHelper::roundTo(to + 0.1, 0.01);
                    changed = true;
                }
            }
        }
    }
    // Judges the value as it is now, after range and barriers, with a tolerance of 0.1. No ranges
    // means that everything is allowed.
    return ranges == 0 || within(value, 0.1);
}

// Ends a tie-up: sets the published count to 0, reports the parameters that were waiting for it
// and clears the pending beat.
bool CSwcCoordDistributor::doFinishTieUp()
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(PARI::ZEL_TIE_UP_STITCHES, 0);
    mTieUpRequested = false;
    // The control link is preferred; the published parameter stands in when there is no link.
    PARI::CParameterPtr securing = controlLink(PARI::SEW_INSERT_SECURING_STITCHES);
    if (!securing)
        securing = PARI::getParameter(PARI::SEW_INSERT_SECURING_STITCHES);
    if (securing)
        mController->addChangedParameter(securing);
    // Left by insertSecuringStitches or insertTieUpCommand. It is reset after the report so that
    // the next tie-up does not report it again.
    if (mStoredParameter) {
        mController->addChangedParameter(mStoredParameter);
        mStoredParameter.reset();
    }
    // From here on beats are dropped until toExitSilentMode or a start of the combination.
    if (publishedBool(PARI::ZEL_INSERT_SECURING_STITCHES_ON_TC))
        toEnterSilentMode();
    clearPendingBeat();
    mGetter->setSkipNotification(true);
    return true;
}

// Releases nothing when no count is published, whereas releaseTieUpStitches falls back to one
// stitch.
void CSwcCoordDistributor::releaseConfiguredTieUpStitches(std::int32_t)
{
    const std::int32_t count = publishedInt(PARI::ZEL_TIE_UP_STITCHES, 0);
    if (count > 0)
        releaseDedicatedTieUpStitches(count);
}

void CSwcCoordDistributor::releaseTieUpStitches()
{
    const std::int32_t count = publishedInt(PARI::ZEL_TIE_UP_STITCHES, 0);
    releaseDedicatedTieUpStitches(count > 0 ? count : 1);
}

// Sews the tie-up stitches in place: the feeds of the current command are set to 0 and both feed
// axes are sent to 0 before the processor starts the stitches.
void CSwcCoordDistributor::releaseDedicatedTieUpStitchesNow(std::int32_t count)
{
    mController->setClutchInvolvementEnabled(false);
    mController->doUpdateCurrentStitch(-1, false);
    if (mCurrentCommand) {
        mCurrentCommand->setFabricFeedX(0.0);
        mCurrentCommand->setFabricFeedY(0.0);
        if (CSwcLogicalAxis* axis = ffx())
            axis->doMove(0.0F);
        // A clone takes the sewing type, so the current command keeps its own.
        RcCommand still = mCurrentCommand->clone();
        still->setType(kSew);
        still->setFabricFeedY(0.0);
        moveFabricFeedY(still);
    }
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->startTieUpStitches(count, copyOf(mHeld[2]));
}

// The flag is set even when no stitches are configured; doFinishTieUp or doForcedFeedStep with
// reset takes it back.
void CSwcCoordDistributor::requestTieUp()
{
    mTieUpRequested = true;
    releaseConfiguredTieUpStitches(0);
}

void CSwcCoordDistributor::updateCurrentStitchNow(std::int32_t parameterId)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || !usp->isProcessed() || !mController->isInSewingMode())
        return;
    // The command is left untouched when all four hold: it exists, a certain parameter changed, it
    // is partial and the trigger window is open. Passing -1 therefore forces the update, as
    // insertSecuringStitchAtNeedle does. The presser foot pressure is renewed in either case.
    if (!mCurrentCommand || parameterId <= 0 || !mCurrentCommand->isPartial() || !mController->isInTriggerWindow())
        mGetter->updateCommand(mCurrentCommand, parameterId);
    if (CSwcLogicalAxis* axis = pfp()) {
        PARI::CParameterPtr from;
        axis->doMove(CSWCHelper::getEffectivePresserFootPressure(from));
    }
}

void CSwcCoordDistributor::clearPendingBeat() { setCommandSupplierFlag(0); }

// The pending beat is dropped whatever value is passed on.
void CSwcCoordDistributor::setCommandSupplierFlag(std::int32_t value)
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->setCommandSupplierFlag(value);
    mPendingBeat = false;
}

// Moves the feeds by what the tie-up has left over, if the processor has such a remainder. The
// answer is true in both cases.
bool CSwcCoordDistributor::doForcedFeedStep(bool reset)
{
    if (reset)
        mTieUpRequested = false;
    double x = 0.0;
    double y = 0.0;
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp != nullptr && usp->takeTieUpRemainder(x, y)) {
        if (CSwcLogicalAxis* axis = ffx())
            axis->doMove(static_cast<float>(x));
        if (mCurrentCommand) {
            RcCommand step = mCurrentCommand->clone();
            step->setType(kSew);
            step->setFabricFeedY(y);
            moveFabricFeedY(step);
        }
    }
    clearPendingBeat();
    return true;
}

void CSwcCoordDistributor::notifyImmediatelyBeforeStart()
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->prepareCommandList(-1, true);
}

// The same static switch as in silent mode, so leaving silent mode allows the moves again even if
// they were disabled here.
void CSwcCoordDistributor::doDisableAxisMoves() { CSwcLogicalAxis::setMovesEnabled(false); }

void CSwcCoordDistributor::doEnableAxisMoves() { CSwcLogicalAxis::setMovesEnabled(true); }

void CSwcCoordDistributor::updatePresserFootPressure(float pressure)
{
    if (CSwcLogicalAxis* axis = pfp())
        axis->doMove(pressure);
}

// Brings a changed upper balance to the axis at once, using the feed of the current command
// instead of waiting for the next beat.
void CSwcCoordDistributor::updateUpperFeedY()
{
    if (!mCurrentCommand)
        return;
    if (CSwcLogicalAxis* axis = ufy())
        axis->doMove(static_cast<float>(balanceUpperFeed(mCurrentCommand->getFabricFeedY())));
}

void CSwcCoordDistributor::restartSegment(std::int32_t position)
{
    mRestartFlag = false;
    mController->notifyElementPointer(false);
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr)
        return;
    // The processor's flag has the opposite sense of the controller's setting, hence the negation.
    usp->setCommandPosition(position, !mController->getMyRestartAtCurrentPosition());
    // The supplier's history keeps as many stitches as configured for
    // back-stepping.
    if (CSwcConfiguration* config = configuration())
        usp->setRestartOption(config->MyBackSteppingHistorySize());
}

std::int32_t CSwcCoordDistributor::queryCommandSupplier()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    return usp != nullptr ? usp->queryCommandSupplier() : 0;
}

// The selection follows the position the supply stands on.
bool CSwcCoordDistributor::prepareCurrentStitchUpdate()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    return usp != nullptr && usp->selectSewingPosition();
}

void CSwcCoordDistributor::setCombinationMode(bool on) { CSwcLogicalAxis::setCombinationMode(on); }

void CSwcCoordDistributor::passToCommandSupplier(std::int32_t argument)
{
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->passToRegularStrategy(argument);
}

void CSwcCoordDistributor::setBaseAxisFlag(bool flag)
{
    if (CSwcLogicalAxis* axis = mAxes != nullptr ? mAxes->getLogicalAxis() : nullptr)
        axis->setRangeChanged(flag);
}

namespace {

    // Common rule of the involvement methods: a move involves the clutch, any other stitch takes
    // it out.
    void involve(CSwcLogicalAxis* clutch, bool move)
    {
        if (clutch == nullptr)
            return;
        if (move)
            clutch->involveNeedleBarClutch(true);
        else
            clutch->disinvolveNeedleBarClutch();
    }

} // namespace

// Does nothing at all unless the processor reports its state as set, so here the clutch is not
// taken out for lack of it.
void CSwcCoordDistributor::updateClutchInvolvement()
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (mCurrentCommand && usp != nullptr && usp->queryProcessorState())
        involve(nbc(), isMove(mCurrentCommand));
}

// In contrast to updateClutchInvolvement the clutch is taken out whenever there is no command or
// the involvement is disabled.
void CSwcCoordDistributor::refreshClutchInvolvement()
{
    if (mCurrentCommand && mClutchInvolvementEnabled)
        involve(nbc(), isMove(mCurrentCommand));
    else if (CSwcLogicalAxis* clutch = nbc())
        clutch->disinvolveNeedleBarClutch();
}

bool CSwcCoordDistributor::setClutchInvolvementEnabled(bool enabled)
{
    if (enabled != mClutchInvolvementEnabled)
        mClutchInvolvementEnabled = enabled;
    USPI::IUniversalSewingProcessor* usp = processor();
    // Switching off takes the clutch out just when the processor's state is not set; otherwise it
    // stays as it is. Enabling without a current command ends in the same branch.
    if (mCurrentCommand && enabled)
        involve(nbc(), isMove(mCurrentCommand));
    else if (CSwcLogicalAxis* clutch = nbc(); clutch != nullptr && !(usp != nullptr && usp->queryProcessorState()))
        clutch->disinvolveNeedleBarClutch();
    return true;
}

void CSwcCoordDistributor::setClutchRequest(bool request)
{
    CSwcLogicalAxis* clutch = nbc();
    if (clutch == nullptr)
        return;
    if (mCurrentCommand && request && isMove(mCurrentCommand))
        clutch->involveNeedleBarClutchSecondary(true);
    else
        clutch->disinvolveNeedleBarClutchSecondary();
}

// Stores involvement and engagement on the clutch axis, then releases the clutch. Both must be
// read before the release, or applyNeedleBarClutch would have nothing to restore.
void CSwcCoordDistributor::resetNeedleBarClutch()
{
    CSwcLogicalAxis* clutch = nbc();
    if (clutch == nullptr)
        return;
    bool clutched = true;
    clutch->getNeedleBarClutchState(clutched);
    clutch->setMyNeedleBarClutchHasToBeEnabled(clutch->getMyIsNeedleBarClutchInvolved());
    clutch->setMyNeedleBarClutchHasToBeEngaged(clutched);
    clutch->setNeedleBarClutch(false);
    clutch->disinvolveNeedleBarClutch();
}

// Counterpart of resetNeedleBarClutch. The engagement is restored as stored, but the involvement
// also depends on whether the command current by now is a move.
void CSwcCoordDistributor::applyNeedleBarClutch()
{
    CSwcLogicalAxis* clutch = nbc();
    if (!mCurrentCommand || clutch == nullptr)
        return;
    if (clutch->getMyNeedleBarClutchHasToBeEnabled())
        involve(clutch, isMove(mCurrentCommand));
    else
        clutch->disinvolveNeedleBarClutch();
    clutch->setNeedleBarClutch(clutch->getMyNeedleBarClutchHasToBeEngaged());
}

// Both getters are told, so the setting survives a change of getter in doReadConfiguration.
void CSwcCoordDistributor::setVSRInsertSecuringStitchesIsActive(bool active)
{
    mPlainGetter.setVSRInsertSecuringStitchesIsActive(active);
    mMixedGetter.setVSRInsertSecuringStitchesIsActive(active);
}

bool CSwcCoordDistributor::setFullFabricFeedXRange(bool full)
{
    CSwcLogicalAxis* axis = ffx();
    if (axis == nullptr)
        return false;
    if (!full) {
        // Takes the range back to nothing. The answer is about the axis existing, not about the
        // range being wide.
        axis->setMaxTraversingRange(0.0F, 0.0F, 0.0F, false);
        return true;
    }
    float lower = 0.0F;
    float upper = 0.0F;
    axis->getMinMm(lower);
    axis->getMaxMm(upper);
    // The third value is half the width: limits of -4 and 4 give 4.
    axis->setMaxTraversingRange(lower, upper, (upper - lower) / 2.0F, false);
    return true;
}

// Hands the travel ranges to the axes. p is read in groups of three, up to index 11: needle X,
// needle Y, feed X and feed Y. The first value of a group goes in as the last of the three range
// arguments, after the two limits.
void CSwcCoordDistributor::setMaxDifferenceCoords(const CSwcMaxDifferenceCoords& p, bool force)
{
    auto f = [&p](std::size_t i) { return static_cast<float>(p[i]); };
    if (CSwcLogicalAxis* axis = npx())
        axis->setMaxTraversingRange(f(1), f(2), f(0), force);
    if (CSwcLogicalAxis* axis = npy())
        axis->setMaxTraversingRange(f(4), f(5), f(3), force);
    double combination = 0.0;
    double pattern = 0.0;
    readDoubleValue(controlLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE), combination);
    readDoubleValue(controlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE), pattern);
    const double angle = CSWCHelper::reduceTo360(combination + pattern);
    double balance = 0.0;
    readDoubleValue(controlLink(PARI::SEW_BALANCE_X), balance);
    USPI::IUniversalSewingProcessor* usp = processor();
    // A turned pattern, a sideways motion or a balance in X replaces the group for feed X by the
    // full range of the axis. Angles of 350 and 20 add up to 10 after reduction and count as
    // turned; 359.995 is taken as 0.
    const bool full
        = (angle > 0.01 && angle < 359.99) || (usp != nullptr && usp->getSidewayMotionState() != 0) || balance != 0.0;
    if (full)
        setFullFabricFeedXRange(true);
    else if (CSwcLogicalAxis* axis = ffx())
        axis->setMaxTraversingRange(f(7), f(8), f(6), force);
    if (CSwcLogicalAxis* axis = ffy())
        axis->setMaxTraversingRange(f(10), f(11), f(9), force);
    // The limits go through the same balance as the feed itself in handleRelativeCoords, so range
    // and moves agree.
    if (CSwcLogicalAxis* axis = ufy())
        axis->setMaxTraversingRange(
            static_cast<float>(balanceUpperFeed(p[10])), static_cast<float>(balanceUpperFeed(p[11])), f(9), force);
}

bool CSwcCoordDistributor::insertSecuringStitches(
    std::int32_t, PARI::CParameterPtr done, PARI::CParameterPtr request, std::int32_t)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || !mCurrentCommand)
        return false;
    // Two clones describe the interruption: one at the needle for the securing stitches, one for
    // how sewing goes on after them.
    RcCommand securing = mCurrentCommand->clone();
    RcCommand continuing = mCurrentCommand->clone();
    securing->setPositionX(mClutchNeedlePositionX);
    const bool standing = !mController->isMainDriveRunning();
    if (standing) {
        // The machine stands: the needle goes back and the feeds continue
        // from the last stitch sewn.
        continuing->setFabricFeedX(mHeld[4] ? mHeld[4]->getFabricFeedX() : 0.0);
        continuing->setFabricFeedY(mHeld[4] ? mHeld[4]->getFabricFeedY() : 0.0);
        doMoveAbsoluteXAxis(mClutchNeedlePositionX, 0.0);
        if (CSwcLogicalAxis* axis = ffx())
            axis->doMove(0.0F);
        // With the machine standing outside the trigger window no beat is due, so it is made up
        // for below.
        mPendingBeat = !isInTriggerWindow();
    }
    bool started = true;
    // With a request the processor decides and its answer is returned; without one the stitches
    // for the thread cutter are started and the answer is true.
    if (request)
        started = usp->onParameterChanged(securing, continuing, request);
    else
        usp->startSecuringOnThreadCutter(securing);
    // Kept until doFinishTieUp reports it. A call without it leaves an earlier parameter in place.
    if (done)
        mStoredParameter = done;
    if (mPendingBeat) {
        // Must follow the start above, so that the command fetched is already the first one of the
        // securing stitches.
        relativeBeat();
        clearPendingBeat();
    }
    return started;
}

void CSwcCoordDistributor::insertSecuringStitchAtNeedle(std::int32_t argument)
{
    // Stays empty when there is no held command, and is passed on like that.
    RcCommand atNeedle;
    if (mHeld[2]) {
        atNeedle = mHeld[2]->clone();
        atNeedle->setPositionX(CSWCHelper::roundTo(mClutchNeedlePositionX, 0.001));
    }
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->insertSecuringStitchAtNeedle(atNeedle, mCurrentCommand, argument);
    clearPendingBeat();
    // Minus one forces the getter to update the command, whatever window or parameter is
    // concerned.
    updateCurrentStitchNow(-1);
}

void CSwcCoordDistributor::insertTieUpCommand()
{
    // Set before the checks, so doFinishTieUp has a count of 0 to report even if no tie-up is
    // started here.
    mStoredParameter = PARI::makeParameter(PARI::ZEL_TIE_UP_STITCHES, new PARI::CVariant(std::int32_t { 0 }));
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || !mCurrentCommand)
        return;
    RcCommand start = mCurrentCommand->clone();
    // Position and feed are those of the last fetch, not those the current command may have been
    // given since.
    start->setPositionX(mLastPositionX);
    start->setFabricFeedY(mLastFabricFeedY);
    usp->activateTieUpStitches(start);
}

// Fixed column widths that match the heading "Pat  Seg  Act" of the traces. A part that is not
// known shows as -1.
std::string CSwcCoordDistributor::positionText() const
{
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    return formatInt("%4d", pattern) + formatInt("%5d", segment) + formatInt("%5d", action);
}

void CSwcCoordDistributor::traceAbsoluteCoords(const RcCommand& command)
{
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    // The count restarts with a new pattern or segment, so the first command of a segment is
    // number 1. This has to stay above the trace check, or the count would miss commands while
    // tracing is off.
    if (pattern != mCountedPattern || segment != mCountedSegment) {
        mCountedPattern = pattern;
        mCountedSegment = segment;
        mSegmentCommands = 0;
    }
    ++mSegmentCommands;
    if (!getTraceArea().isEnabled(TCSI::eTraceInfo))
        return;
    double scaleX = 0.0;
    const bool hasScale = readDoubleValue(controlLink(PARI::SEW_SCALE_X), scaleX);
    float tension = 0.0F;
    if (CSwcLogicalAxis* axis = tt())
        axis->getLastValue(tension);
    std::string combination;
    CSWCHelper::getCombinationInfo(combination);
    traceText(TCSI::eTraceInfo, "--- processAbsCoords() -------- Title: " + combination);
    traceText(TCSI::eTraceInfo, "  Pat  Seg  Act                 Axis-Coords   Knotguard   Segment-Length");
    traceText(TCSI::eTraceInfo,
        "coords " + positionText() + "   ScaleX " + (hasScale ? format("%5.3f", scaleX) : std::string("undefined"))
            + "   NPX  " + format("%6.3f", command->getPositionX()) + (isMove(command) ? "      ON   " : "     OFF   ")
            + formatInt("%17d", mSegmentCommands) + "                                NPY    none" + "   TTA  "
            + format("%6.3f", tension)
            + "   Achtung, das ist immer ein alter Wert....weil hier noch nicht berechnet...");
    traceText(TCSI::eTraceInfo, "--------------------------------------------------------------- done ---");
}

void CSwcCoordDistributor::traceRelativeCoords(const RcCommand& command)
{
    // Nothing is counted here, so the method can leave before reading anything. Parameters that
    // cannot be read are shown as "undefined".
    if (!getTraceArea().isEnabled(TCSI::eTraceInfo))
        return;
    double scaleY = 0.0;
    double lms = 0.0;
    double accumulated = 0.0;
    const bool hasScale = readDoubleValue(controlLink(PARI::SEW_SCALE_Y), scaleY);
    const bool hasLms = readDoubleValue(controlLink(PARI::SEW_LMS_CURRENT_LENGTH), lms);
    const bool hasAccumulated = readDoubleValue(controlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH), accumulated);
    std::string combination;
    CSWCHelper::getCombinationInfo(combination);
    traceText(TCSI::eTraceInfo, "--- processRelCoords() -------- Title: " + combination);
    traceText(TCSI::eTraceInfo, "  Pat  Seg  Act                 Axis-Coords   Knotguard   Segment-Length");
    traceText(TCSI::eTraceInfo,
        "coords " + positionText() + "   ScaleY " + (hasScale ? format("%5.3f", scaleY) : std::string("undefined"))
            + "   FFX  " + format("%6.3f", command->getFabricFeedX())
            + (isMove(command) ? "     ON        " : "     OFF       ") + "LMS-Value    "
            + (hasLms ? format("%9.3f", lms) + "mm" : std::string("undefined")) + "   FFY  "
            + format("%6.3f", command->getFabricFeedY()) + "AccumulatedY "
            + (hasAccumulated ? format("%9.3f", accumulated) + "mm" : std::string("undefined")));
    traceText(
        TCSI::eTraceInfo, "----------------------------------------------------------------------------- done ---");
}

} // namespace SWC

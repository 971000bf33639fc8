/*
 * Supplies the sewing commands one after another from one of three generators: regular, add-on or
 * tie-up. A request is converted to the generators' command type, answered by the active generator
 * and converted back, and the last two answers are kept for later updates. Securing and tie-up
 * stitches are compiled into a command list and loaded into their generator, which is then made
 * active until the regular one takes over again. Generators reach the user callback through this
 * object, and the storage side delivers its results here and signals an event. The regular
 * supplier keeps receiving its own calls while another generator is active.
 */
#include "usp/usp/cusp2003commandsupplier.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OMOSFactory.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/cuspduallayeredcommand.h"
#include "usp/usp/iswcparts.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/cuniversalsewingprocessorcb.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"

#include <string>
#include <utility>

namespace USP {

namespace {

    // The effective integer value; false when the parameter holds none.
    bool intOf(const PARI::CParameterPtr& parameter, std::int32_t& out)
    {
        // The null test on the parameter lets callers pass the result of a lookup straight in,
        // even when nothing was found.
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        if (value == nullptr || value->getType() == 0)
            return false;
        // Written only on success, so on false the caller's variable keeps its starting value.
        out = value->getInt();
        return true;
    }

    // A missing parameter, a missing value and a stored false all read as false. Code that must
    // tell unset from false, such as setBackSteppingFromParameter, reads the variant itself.
    bool boolOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->getType() != 0 && value->getBool();
    }

    // Only break modes 1 to 3 pass; any other becomes 0.
    std::int32_t passedBreakMode(std::int32_t mode) { return mode >= 1 && mode <= 3 ? mode : 0; }

    // Builds a new parameter for each notice, so what the user callback receives is not one of the
    // processor's own parameters.
    PARI::CParameterPtr securingOnThreadCutter(bool on)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_INSERT_SECURING_STITCHES_ON_TC, new PARI::CVariant(on)));
    }

} // namespace

// The callback holder and the stitch manager may be null and are tested before each use. The
// processor is used without a test, so it must be valid and must outlive this object.
CUsp2003CommandSupplier::CUsp2003CommandSupplier(USPI::CUniversalSewingProcessorCB* callback,
    CUsp2003StitchManager* stitchManager, CProcessor* processor, IElementTreePacker* packer, IElementTreeEditor* editor,
    ISwcPartFactory& parts)
    : mEvent(OMOSFactory::instance()->createEventFlag())
    , mCallback(callback)
    , mStitchManager(stitchManager)
    , mEditor(editor)
    , mPacker(packer)
    , mProcessor(processor)
{
    mRegularSupplier.reset(parts.createRegularSupplier(processor));
    ZEL_ASSERT(mRegularSupplier != nullptr);
    mAddOnGenerator.reset(parts.createAddOnGenerator(processor));
    ZEL_ASSERT(mAddOnGenerator != nullptr);
    mTieUpGenerator.reset(parts.createTieUpGenerator(processor));
    ZEL_ASSERT(mTieUpGenerator != nullptr);
    // The three generators have different types, and the braced list needs a single one, hence the
    // casts to the common base.
    for (ISwcCommandGenerator* generator : { static_cast<ISwcCommandGenerator*>(mRegularSupplier.get()),
             static_cast<ISwcCommandGenerator*>(mAddOnGenerator.get()),
             static_cast<ISwcCommandGenerator*>(mTieUpGenerator.get()) }) {
        // The asserts above report a missing generator, and this test keeps the loop from calling
        // through null where an assert does not end the run.
        if (generator != nullptr)
            generator->setCoordDistributorCB(this);
    }
    // Stays on the regular supplier when mActiveGenerator changes. Operations that go through this
    // pointer therefore reach the regular supplier even while add-on or tie-up stitches are being
    // sewn.
    mItsCommandSupplier = mRegularSupplier.get();
    // Gives the user callback a defined starting state, the same one that
    // returnToRegularGenerator(false) announces later.
    notifySecuringOnThreadCutter(false);
    mStoredGenerator = nullptr;
    // Set directly and not through activate(), since there is no earlier generator to reset yet.
    mActiveGenerator = mRegularSupplier.get();
    ZEL_ASSERT(mActiveGenerator != nullptr);
    if (mRegularSupplier)
        mRegularSupplier->activateCurrentStrategy();
}

CUsp2003CommandSupplier::~CUsp2003CommandSupplier()
{
    for (RcElementPtr& element : mElements)
        element.reset();
    mPreviousCommand.reset();
    mCurrentCommand.reset();
    // Gives back the reference taken in logicDeviceReceiveReader. The reader is counted by hand,
    // so without this call it would never be released.
    if (mDeviceReader != nullptr)
        mDeviceReader->release();
    mDeviceReader = nullptr;
    mElement.reset();
    mCatalogNode.reset();
}

// Either step can give null: there may be no holder, or a holder with no user callback in it. Each
// caller tests the result and then skips the notice or answers 0.
USPI::IUniversalSewingProcessorUserCB* CUsp2003CommandSupplier::userCallback() const
{
    return mCallback != nullptr ? mCallback->getItsIUniversalSewingProcessorUserCB() : nullptr;
}

void CUsp2003CommandSupplier::notifySecuringOnThreadCutter(bool on)
{
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->notifyParameter(securingOnThreadCutter(on));
}

// Resets the generator that is being left, not the one that is entered. A command list loaded into
// a different generator beforehand is thus untouched by the switch. Activating the generator that
// is already active resets it as well.
void CUsp2003CommandSupplier::activate(ISwcCommandGenerator* generator)
{
    if (mActiveGenerator != nullptr)
        mActiveGenerator->reset();
    mActiveGenerator = generator;
}

// --- conversions ------------------------------------------------------------------------

RcCommandPtr CUsp2003CommandSupplier::makeUspCommand(const USPI::RcUspDualLayeredCommandPtr& command)
{
    if (!command)
        return {};
    // Only two types go through: a move stays a move, and every other type becomes a sewing
    // command.
    const std::int32_t type = command->getType() == eMoveDualLayered ? eMoveDualLayered : eSewDualLayered;
    // The feed for Y comes before the two limits and the feed for X comes last, so the arguments
    // do not follow the order of the positions.
    RcCommandPtr made = CCommand::create(type, command->getPositionX(), command->getPositionY(),
        command->getFabricFeedY(), -4.5, 4.5, command->getFabricFeedX());
    if (!made)
        return {};
    made->setBreakMode(passedBreakMode(command->getBreakMode()));
    made->setBreakFlag(command->getBreakFlag());
    return made;
}

USPI::RcUspDualLayeredCommandPtr CUsp2003CommandSupplier::makeDualLayeredCommand(const RcCommandPtr& command)
{
    if (!command)
        return {};
    const double ffx = command->getMyFFX();
    // An extreme feed is only traced, not limited: 1200.0 gives a warning and is still handed on
    // as 1200.0, while exactly 1000.0 gives none.
    if (ffx < -1000.0 || ffx > 1000.0)
        traceText(TCSI::eTraceWarning,
            "CUsp2003CommandSupplier::makeDualLayeredCommand(...)   aTheUspCommand->getMyFFX() = "
                + std::to_string(ffx));
    const std::int32_t type = command->getType() == eMoveDualLayered ? eMoveDualLayered : eSewDualLayered;
    USPI::RcUspDualLayeredCommandPtr made = CUspDualLayeredCommand::create(type, command->getMyX(), command->getMyY(),
        command->getMyFFY(), ffx, command->getMyOrientationAngle(), command->getConstructorFlag());
    if (!made)
        return {};
    made->setBreakMode(passedBreakMode(command->getBreakMode()));
    made->setZeroStitch(command->isZeroStitch());
    made->setPartial(command->isPartial());
    made->setBreakFlag(command->getBreakFlag());
    // Either source is enough: the parameter attached to the command or the command's own flag. An
    // unset parameter counts as false and leaves the decision to the flag.
    made->setForceStitchInStitch(
        boolOf(command->getParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH)) || command->isForceStitchInStitch());
    made->setThreadTension(command->getMyThreadTension());
    return made;
}

// --- the facade's operations -------------------------------------------------------------

bool CUsp2003CommandSupplier::selectSewingPosition()
{
    // During regular sewing there is no position to take over, so the answer is false and the
    // stitch manager keeps its own.
    if (mItsCommandSupplier == nullptr || mItsCommandSupplier->isRegularSewing())
        return false;
    std::int32_t pattern = -1, segment = -1, action = -1;
    mProcessor->getIterator().getPosition(pattern, segment, action);
    if (mStitchManager != nullptr)
        mStitchManager->setElementPosition(pattern, segment, action);
    return true;
}

// Ends the tie-up sequence and reports what was left of it. It does so only while the tie-up
// generator is the active one; otherwise the outputs are not touched.
bool CUsp2003CommandSupplier::takeTieUpRemainder(double& first, double& second)
{
    if (mActiveGenerator == nullptr || mActiveGenerator != mTieUpGenerator.get())
        return false;
    mTieUpGenerator->restartList();
    // Clearing the running mark matters for the next time, because startTieUpStitches refuses
    // while it is set.
    mTieUpGenerator->setRunning(false);
    // The generator fills floats, so locals are needed before the values are widened into the
    // caller's doubles.
    float a = 0.0F, b = 0.0F;
    mTieUpGenerator->getRemainder(a, b);
    first = a;
    second = b;
    return true;
}

void CUsp2003CommandSupplier::refreshCommandList()
{
    if (mItsCommandSupplier != nullptr)
        mItsCommandSupplier->refreshCommandList(-1, -1, -1);
}

USPI::RcUspDualLayeredCommandPtr CUsp2003CommandSupplier::getNextUspDualLayeredCommand(
    USPI::RcUspDualLayeredCommandPtr& previous)
{
    // The previous command is the generator's input, so without one there is nothing to ask and
    // the history stays as it is.
    if (!previous)
        return {};
    if (mActiveGenerator == nullptr) {
        traceText(TCSI::eTraceWarning, TCSI::eKindMaster,
            "CUsp2003CommandSupplier::getNextUspDualLayeredCommand()   itsISwcCommandGenerator = 0");
        return {};
    }
    RcCommandPtr answer;
    mActiveGenerator->getNextCommand(answer, makeUspCommand(previous));
    USPI::RcUspDualLayeredCommandPtr result = makeDualLayeredCommand(answer);
    // The history moves on only when a command was really made. After answers A, B and C, the
    // previous command is B and the current one is C, and an empty answer leaves both in place.
    if (result) {
        // Must come before the next assignment, or both members would hold the new command.
        mPreviousCommand = mCurrentCommand;
        mCurrentCommand = result;
    }
    return result;
}

// The generator's list fills the outputs from the front, and the history fills the rest. An empty
// list gives clones of the previous and the current command, a list of one gives that command and
// a clone of the current one, and from a longer list the first two are taken. The history itself
// is not changed.
bool CUsp2003CommandSupplier::getUpdatedCommands(USPI::RcUspDualLayeredCommandPtr& first,
    USPI::RcUspDualLayeredCommandPtr& second, bool firstFlag, USPI::RcUspDualLayeredCommandPtr& start,
    PARI::PARAM_ID parameterId, bool value)
{
    RcCommandList list;
    if (mActiveGenerator == nullptr)
        return false;
    if (!mActiveGenerator->getUpdatedCommands(list, firstFlag, makeUspCommand(start), parameterId, value))
        return false;
    auto it = list.begin();
    if (it == list.end()) {
        // A clone is handed out so that changes by the caller do not reach the remembered command.
        // With no previous command, first stays as it was passed in.
        if (mPreviousCommand)
            first = mPreviousCommand->clone();
    } else {
        ZEL_ASSERT(*it);
        first = makeDualLayeredCommand(*it);
        ++it;
    }
    if (it == list.end()) {
        if (mCurrentCommand)
            second = mCurrentCommand->clone();
    } else {
        ZEL_ASSERT(*it);
        second = makeDualLayeredCommand(*it);
    }
    return true;
}

// The parameter has three outcomes: true starts back stepping, false starts restoring, and no
// value at all returns to regular sewing. This is why false and unset must not be merged here.
void CUsp2003CommandSupplier::setBackSteppingFromParameter(PARI::PARAM_ID id)
{
    if (mItsCommandSupplier == nullptr)
        return;
    const PARI::CParameterPtr parameter = mProcessor->getControlInputParameter(id);
    const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value == nullptr || value->getType() == 0)
        mItsCommandSupplier->switchToRegularSewing(-1);
    else if (value->getBool())
        mItsCommandSupplier->switchToBackStepping();
    else
        mItsCommandSupplier->switchToRestoring();
}

// Choices 1 to 4 load the stitch manager's combination of that number. A choice of 0 or a
// parameter without a value loads an empty list, and any other number, such as 5, returns early
// and leaves the generator's list alone.
void CUsp2003CommandSupplier::selectTieUpStitches(PARI::CParameterPtr parameter)
{
    std::int32_t choice = 0;
    const bool valid = intOf(parameter, choice);
    parameter.reset();
    RcElementPtr combination;
    if (valid && choice >= 1 && choice <= 4)
        combination = mStitchManager != nullptr ? mStitchManager->getTieUpCombination(choice) : RcElementPtr();
    else if (valid && choice != 0)
        return;
    RcCommandList commands;
    double scaleX = 1.0, scaleY = 1.0;
    // Without a combination the compile step is skipped, and the list passed on below is empty.
    if (combination)
        mProcessor->compileToDualLayeredCommands(combination, commands, scaleX, scaleY);
    mTieUpGenerator->setCommandList(commands);
}

void CUsp2003CommandSupplier::notifyStrategy(float length, std::int32_t pattern, std::int32_t segment)
{
    if (mItsCommandSupplier != nullptr)
        mItsCommandSupplier->notifyStrategy(length, pattern, segment);
}

void CUsp2003CommandSupplier::registerControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* observer)
{
    if (mItsCommandSupplier != nullptr)
        mItsCommandSupplier->registerControlInputObserver(observer);
}

void CUsp2003CommandSupplier::prepareCommandList(std::int32_t pattern, bool activate)
{
    if (mItsCommandSupplier == nullptr)
        return;
    // A negative pattern stands for the current one, which only the stitch manager knows. Without
    // a manager the negative number is passed on unchanged.
    if (pattern < 0 && mStitchManager != nullptr)
        pattern = mStitchManager->getCurrentPatternIndex();
    if (activate)
        mItsCommandSupplier->activateAndPrepare(pattern);
    else
        mItsCommandSupplier->switchToRegularSewing(pattern);
}

void CUsp2003CommandSupplier::setHistoryCapacity(std::int32_t count)
{
    // The sign is tested before the cast, because -1 converted to an unsigned size would become an
    // enormous capacity.
    if (mItsCommandSupplier != nullptr && count >= 0)
        mItsCommandSupplier->setHistoryCapacity(static_cast<std::size_t>(count));
}

bool CUsp2003CommandSupplier::resyncRegularSupplier()
{
    if (mItsCommandSupplier != nullptr)
        mItsCommandSupplier->takeOverPosition();
    return true;
}

// True means that the id was one of the two securing modes, not that a new sequence began:
// startSecuring also answers true when the add-on generator is already running.
bool CUsp2003CommandSupplier::onParameterChanged(
    USPI::RcUspDualLayeredCommandPtr commandK, USPI::RcUspDualLayeredCommandPtr commandS, PARI::CParameterPtr parameter)
{
    if (!parameter)
        return false;
    // Another parameter starts nothing and says so.
    if (parameter->getId() == PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND)
        return startSecuringOnDemand(commandK, commandS, parameter);
    if (parameter->getId() == PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS)
        return startSecuringOnFootControllerBackward(commandK, commandS, parameter);
    return false;
}

void CUsp2003CommandSupplier::startSecuringOnThreadCutter(USPI::RcUspDualLayeredCommandPtr commandK)
{
    // The thread cutter has a single command, so K serves for both roles. The mode parameter may
    // be empty because startSecuring reads the mode from the processor.
    startSecuring(eThreadCutter, commandK, commandK, PARI::CParameterPtr());
}

void CUsp2003CommandSupplier::startTieUpStitches(std::int32_t, USPI::RcUspDualLayeredCommandPtr command)
{
    // A sequence that is still running is not restarted, and one that is not ready is not begun.
    // In both cases the active generator stays as it is.
    if (mTieUpGenerator->isRunning() || !mTieUpGenerator->isReady())
        return;
    mTieUpGenerator->restartList();
    mTieUpGenerator->setRunning(true);
    activateTieUpStitches(std::move(command));
}

void CUsp2003CommandSupplier::passToRegularStrategy(std::int32_t arg)
{
    if (mItsCommandSupplier != nullptr)
        mItsCommandSupplier->passToStrategy(arg);
}

bool CUsp2003CommandSupplier::setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr command)
{
    if (mActiveGenerator == nullptr || !command)
        return false;
    // The start command is made as a sewing command even when a move came in, and only its
    // position and feed are taken over. Break mode and break flag, which makeUspCommand copies,
    // are left out here.
    RcCommandPtr start = CCommand::create(eSewDualLayered, command->getPositionX(), command->getPositionY(),
        command->getFabricFeedY(), -4.5, 4.5, command->getFabricFeedX());
    command.reset();
    mActiveGenerator->setFinalCommand(std::move(start));
    return true;
}

void CUsp2003CommandSupplier::setActiveGeneratorValues(float length, std::int32_t pattern, std::int32_t segment)
{
    // The length goes to whichever generator is active, in contrast to notifyStrategy, which
    // addresses the regular supplier.
    if (mActiveGenerator != nullptr)
        mActiveGenerator->addToAccumulatedLength(length, pattern, segment);
}

bool CUsp2003CommandSupplier::activateStoredGenerator()
{
    // Switches only when a generator was stored and is not already the active one, so the active
    // generator is not reset without need.
    if (mStoredGenerator != nullptr && mStoredGenerator != mActiveGenerator) {
        activate(mStoredGenerator);
        setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr());
    }
    return false;
}

// With keep set, the active generator is remembered and the user callback hears nothing. Otherwise
// the stored one is forgotten and the user callback is told that securing at the thread cutter is
// over.
void CUsp2003CommandSupplier::returnToRegularGenerator(bool keep)
{
    if (keep && mActiveGenerator != nullptr) {
        // Has to be stored before activate() below, which overwrites mActiveGenerator. The
        // generator is still reset as it is left, even though it is kept.
        mStoredGenerator = mActiveGenerator;
    } else {
        notifySecuringOnThreadCutter(false);
        mStoredGenerator = nullptr;
    }
    activate(mRegularSupplier.get());
    if (mRegularSupplier)
        mRegularSupplier->activateCurrentStrategy();
}

// Sets no start command, so a caller that needs one has to pass it after the switch, as
// startSecuring does in its own sequence.
void CUsp2003CommandSupplier::activateAddOnStitches() { activate(mAddOnGenerator.get()); }

void CUsp2003CommandSupplier::activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr command)
{
    // The switch comes first because the start command goes to the active generator. In the
    // reverse order the generator being left would receive it.
    activate(mTieUpGenerator.get());
    setGeneratorStartCommand(std::move(command));
}

std::int32_t CUsp2003CommandSupplier::queryCommandSupplier() const
{
    return mActiveGenerator != nullptr ? mActiveGenerator->getSupplierKind() : 0;
}

// --- what the generators ask -----------------------------------------------------------

std::int32_t CUsp2003CommandSupplier::askUserCallbackFirst()
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    // The user callback is asked before any switch below, so it still finds the asking generator
    // active.
    const std::int32_t answer = user != nullptr ? user->queryForGeneratorFirst() : 0;
    // The add-on stitches ask at the end of their sequence, having dropped
    // their final command: the seam goes on with the regular supplier. The
    // tie-up stitches keep theirs and stay until the feed step takes them.
    if (mActiveGenerator != nullptr && mActiveGenerator == mAddOnGenerator.get())
        returnToRegularGenerator(false);
    return answer;
}

std::int32_t CUsp2003CommandSupplier::askUserCallbackSecond()
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    return user != nullptr ? user->queryForGeneratorSecond() : 0;
}

std::int32_t CUsp2003CommandSupplier::askUserCallbackThird()
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    return user != nullptr ? user->queryForGeneratorThird() : 0;
}

std::int32_t CUsp2003CommandSupplier::passPairToUserCallback(PARI::PARAM_ID id, bool value)
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    return user != nullptr ? user->passPairFromGenerator(id, value) : 0;
}

void CUsp2003CommandSupplier::notifyUserParameter(PARI::CParameterPtr parameter)
{
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->notifyParameter(std::move(parameter));
}

bool CUsp2003CommandSupplier::startSecuringOnDemand(const USPI::RcUspDualLayeredCommandPtr& commandK,
    const USPI::RcUspDualLayeredCommandPtr& commandS, const PARI::CParameterPtr& mode)
{
    return startSecuring(eOnDemand, commandK, commandS, mode);
}

bool CUsp2003CommandSupplier::startSecuringOnFootControllerBackward(const USPI::RcUspDualLayeredCommandPtr& commandK,
    const USPI::RcUspDualLayeredCommandPtr& commandS, const PARI::CParameterPtr& mode)
{
    return startSecuring(eFootControllerBackward, commandK, commandS, mode);
}

// Works in two steps: modes 1 and 2 choose, adjust and compile a securing combination for the
// add-on generator, and then the generator is started if it is idle. Any other mode skips the
// first step, so the start uses the list the generator already has.
bool CUsp2003CommandSupplier::startSecuring(ESequence sequence, const USPI::RcUspDualLayeredCommandPtr& commandK,
    const USPI::RcUspDualLayeredCommandPtr& commandS, const PARI::CParameterPtr&)
{
    // Indexed by the sequence, as is the table of amounts, so the entries of both must stay in the
    // order of the ESequence values.
    static constexpr PARI::PARAM_ID kModes[] = { PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND,
        PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, PARI::SEW_SECURING_STITCH_MODE_ON_TC };
    // Per sequence: the amounts of modes 1 and 2.
    static constexpr PARI::PARAM_ID kAmounts[][2] = {
        { PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_DEMAND, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_DEMAND },
        { PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD,
            PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD },
        { PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC },
    };
    std::int32_t mode = 2;
    if (!intOf(mProcessor->getControlInputParameter(kModes[sequence]), mode))
        mode = 2;
    if (mode == 1 || mode == 2) {
        // The foot control's backward kick takes the on-position securing
        // for mode 1, the other two the in-line one.
        const bool inLine = (mode == 1) != (sequence == eFootControllerBackward);
        // For example, mode 1 on demand gives true != false, so in-line, while mode 1 from the
        // foot control gives true != true, so on-position. Mode 2 turns both results round. The
        // foot control's row in kAmounts is swapped to match, so the amount fits the chosen
        // combination.
        RcElementPtr combination;
        if (mStitchManager != nullptr)
            combination = inLine ? mStitchManager->getInLineSecuringCombination()
                                 : mStitchManager->getOnPositionSecuringCombination();
        const RcElementPtr pattern = combination ? combination->getChildByNumber(0) : RcElementPtr();
        // K's break mode is carried over to the end of the securing pattern, but not for the
        // thread cutter. A pattern that already has the property gets a new value, and one without
        // it gets the property added.
        if (pattern && sequence != eThreadCutter && commandK) {
            if (PARI::CParameterPtr breakAtEnd = pattern->getProperty(PARI::SEW_BREAK_AT_END)) {
                breakAtEnd->setTempInt(commandK->getBreakMode());
            } else {
                PARI::CParameterPtr added(
                    new PARI::CParameter(PARI::SEW_BREAK_AT_END, new PARI::CVariant(commandK->getBreakMode())));
                pattern->addPropertyParameter(added.get());
            }
        }
        std::int32_t amount = 0;
        const RcElementPtr segment = pattern ? pattern->getChildByNumber(0) : RcElementPtr();
        // The column is the mode less one, so mode 2 reads the second amount. An amount of 4 makes
        // the first segment repeat count 4, and an unset amount leaves the count as it was.
        if (intOf(mProcessor->getControlInputParameter(kAmounts[sequence][mode - 1]), amount) && segment) {
            if (PARI::CParameterPtr repeat = segment->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT))
                repeat->setTempInt(amount);
        }
        // Compiling comes after the break mode and the repeat count are set, since later changes
        // to the elements would no longer reach a list already made.
        RcCommandList commands;
        double scaleX = 1.0, scaleY = 1.0;
        if (combination)
            mProcessor->compileToDualLayeredCommands(combination, commands, scaleX, scaleY);
        if (!commands.empty() && commandK) {
            ZEL_ASSERT(commands.front());
            if (commands.front()) {
                commands.front()->setMyX(commandK->getPositionX());
                // The first securing command's Y is K's position X as well;
                // the sewing side is to confirm it.
                commands.front()->setMyY(commandK->getPositionX());
            }
        }
        mAddOnGenerator->setCommandList(commands);
    }
    // A request that comes while a sequence is running does not restart it, and the user callback
    // is not notified a second time.
    if (!mAddOnGenerator->isRunning()) {
        mAddOnGenerator->restartList();
        mAddOnGenerator->setRunning(true);
        // Must precede the start command, which would otherwise go to the generator that is being
        // replaced.
        activate(mAddOnGenerator.get());
        setGeneratorStartCommand(sequence == eThreadCutter ? commandK : commandS);
        // Announced for the thread cutter only. The matching off notice comes from
        // returnToRegularGenerator(false), which askUserCallbackFirst calls when the add-on
        // stitches reach their end.
        if (sequence == eThreadCutter)
            notifySecuringOnThreadCutter(true);
    }
    return true;
}

// --- the storage side -----------------------------------------------------------------

void CUsp2003CommandSupplier::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    // Stored before the signal, so that whoever the event wakes finds the device in place. The
    // same order holds in the two receivers below.
    mDevice = device;
    mEvent->signal();
}

void CUsp2003CommandSupplier::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    mCatalogNode = folder;
    mEvent->signal();
}

void CUsp2003CommandSupplier::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    // The new reference is taken before the old one is released. If the same reader arrives twice
    // and only this object holds it, the reverse order would destroy it in between.
    if (reader != nullptr)
        reader->addRef();
    if (mDeviceReader != nullptr)
        mDeviceReader->release();
    mDeviceReader = reader;
    // Signalled for a null reader too, so a wait on the event also ends when no reader came, and
    // the member is then null.
    mEvent->signal();
}

} // namespace USP

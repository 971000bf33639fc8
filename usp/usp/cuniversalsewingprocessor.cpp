/*
 * Gives the sewing controller a single front to the command supplier, the stitch manager and the
 * processor, which all come from one CUsp2003Manager. Many methods pass their arguments straight
 * on; the others choose between two calls of a part, supply a fallback or convert a result.
 * Commands are drawn one by one through getNextUspDualLayeredCommand(), which also notes in
 * mClutchCommand what kind came last. Questions about the sewn tree first check isProcessed()
 * where an unprocessed tree has no answer. The part pointers are borrowed and end with mRoot.
 */
#include "usp/usp/cuniversalsewingprocessor.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aadvancedelement.h"
#include "usp/usp/aelement.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cusp2003manager.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/cuspduallayeredcommand.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/usptrace.h"

#include <climits>
#include <cstddef>
#include <iterator>
#include <utility>

namespace USP {

// The manager receives the address of mCallback, not a user callback. A callback registered later
// through setUserCallback() therefore takes effect without the manager being told.
CUniversalSewingProcessor::CUniversalSewingProcessor()
    : mRoot(new CUsp2003Manager(&mCallback))
{
    // The three pointers are fetched once and kept. They are not deleted here, and they must not
    // be used after mRoot is gone.
    mProcessor = mRoot->getUspProcessor();
    mStitchManager = mRoot->getUspStitchManager();
    mSupplier = mRoot->getUspCommandSupplier();
}

// Deleting mRoot in the body, before the members are destroyed, keeps mCallback alive while the
// manager shuts down, since the manager still holds its address.
CUniversalSewingProcessor::~CUniversalSewingProcessor()
{
    delete mRoot;
    mRoot = nullptr;
}

// --- supplier ------------------------------------------------------------------------------

bool CUniversalSewingProcessor::selectSewingPosition() { return mSupplier->selectSewingPosition(); }

bool CUniversalSewingProcessor::takeTieUpRemainder(double& first, double& second)
{
    return mSupplier->takeTieUpRemainder(first, second);
}

void CUniversalSewingProcessor::refreshCommandList() { mSupplier->refreshCommandList(); }

// The three command pointers are passed by reference, so the supplier may replace the caller's own
// pointers. Callers must not expect them to be unchanged afterwards.
bool CUniversalSewingProcessor::getUpdatedCommands(USPI::RcUspDualLayeredCommandPtr& first,
    USPI::RcUspDualLayeredCommandPtr& second, bool firstFlag, USPI::RcUspDualLayeredCommandPtr& start,
    PARI::PARAM_ID parameterId, bool value)
{
    return mSupplier->getUpdatedCommands(first, second, firstFlag, start, parameterId, value);
}

void CUniversalSewingProcessor::setBackSteppingFromParameter(PARI::PARAM_ID id)
{
    mSupplier->setBackSteppingFromParameter(id);
}

void CUniversalSewingProcessor::selectTieUpStitches(PARI::CParameterPtr parameter)
{
    mSupplier->selectTieUpStitches(std::move(parameter));
}

void CUniversalSewingProcessor::notifyStrategy(float length, std::int32_t pattern, std::int32_t segment)
{
    mSupplier->notifyStrategy(length, pattern, segment);
}

void CUniversalSewingProcessor::registerControlInputObserver(TObserver* observer)
{
    mSupplier->registerControlInputObserver(observer);
}

void CUniversalSewingProcessor::prepareCommandList(std::int32_t pattern, bool activate)
{
    mSupplier->prepareCommandList(pattern, activate);
}

bool CUniversalSewingProcessor::resyncRegularSupplier() { return mSupplier->resyncRegularSupplier(); }

// The pointers arrive as copies and are moved on, which saves a change of the reference count; the
// caller's own pointers stay valid.
bool CUniversalSewingProcessor::onParameterChanged(
    USPI::RcUspDualLayeredCommandPtr commandK, USPI::RcUspDualLayeredCommandPtr commandS, PARI::CParameterPtr parameter)
{
    return mSupplier->onParameterChanged(std::move(commandK), std::move(commandS), std::move(parameter));
}

void CUniversalSewingProcessor::supplierNoOperation(std::int32_t first, std::int32_t second, std::int32_t third)
{
    mSupplier->supplierNoOperation(first, second, third);
}

void CUniversalSewingProcessor::startSecuringOnThreadCutter(USPI::RcUspDualLayeredCommandPtr commandK)
{
    mSupplier->startSecuringOnThreadCutter(std::move(commandK));
}

void CUniversalSewingProcessor::startTieUpStitches(std::int32_t arg, USPI::RcUspDualLayeredCommandPtr command)
{
    mSupplier->startTieUpStitches(arg, command);
    // Drops this method's reference before returning. A by-value parameter may otherwise live
    // until the end of the caller's full expression.
    command.reset();
}

void CUniversalSewingProcessor::passToRegularStrategy(std::int32_t arg) { mSupplier->passToRegularStrategy(arg); }

bool CUniversalSewingProcessor::setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr command)
{
    return mSupplier->setGeneratorStartCommand(std::move(command));
}

void CUniversalSewingProcessor::setActiveGeneratorValues(float length, std::int32_t pattern, std::int32_t segment)
{
    mSupplier->setActiveGeneratorValues(length, pattern, segment);
}

bool CUniversalSewingProcessor::activateStoredGenerator() { return mSupplier->activateStoredGenerator(); }

void CUniversalSewingProcessor::returnToRegularGenerator(bool keep) { mSupplier->returnToRegularGenerator(keep); }

void CUniversalSewingProcessor::activateAddOnStitches() { mSupplier->activateAddOnStitches(); }

void CUniversalSewingProcessor::activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr command)
{
    mSupplier->activateTieUpStitches(command);
    // Released at once for the same reason as in startTieUpStitches().
    command.reset();
}

// Draws the next command from the supplier; previous is passed by reference and may be changed by
// it. Null comes back just when there is no supplier. A supplier that has nothing to give leads to
// a sewing command with all coordinates at 0, so a caller with a supplier can use the result
// without a null check.
USPI::RcUspDualLayeredCommandPtr CUniversalSewingProcessor::getNextUspDualLayeredCommand(
    USPI::RcUspDualLayeredCommandPtr& previous)
{
    USPI::RcUspDualLayeredCommandPtr result;
    if (mSupplier == nullptr) {
        traceText(TCSI::eTraceWarning, TCSI::eKindMaster,
            "CUniversalSewingProcessor::getNextUspDualLayeredCommand()   itsIUspCommandSupplier = 0");
        return result;
    }
    result = mSupplier->getNextUspDualLayeredCommand(previous);
    // The replacement must come before the type is read below, which would otherwise dereference a
    // null pointer.
    if (!result)
        result = createUspDualLayeredCommand(eSewDualLayered, 0.0, 0.0, 0.0, 0.0);
    // Holds for the latest command alone: a move sets it, and the next sewing command, including
    // the zero one made above, clears it again.
    mClutchCommand = result->getType() == eMoveDualLayered;
    return result;
}

// --- stitch manager ---------------------------------------------------------------------------

void CUniversalSewingProcessor::clearParameterLayer(std::int32_t pattern, std::int32_t segment)
{
    mStitchManager->clearParameterLayer(pattern, segment);
}

void CUniversalSewingProcessor::clearUserSettings(std::int32_t index, RcElementPtr element)
{
    mStitchManager->clearUserSettings(index, std::move(element));
}

void CUniversalSewingProcessor::deselectCombination(std::int32_t arg) { mStitchManager->deselectCombination(arg); }

bool CUniversalSewingProcessor::generateSidewayMotion() { return mStitchManager->generateSidewayMotion(); }

void CUniversalSewingProcessor::applyParameterChange(PARI::CParameterPtr parameter)
{
    mStitchManager->applyParameterChange(std::move(parameter));
}

void CUniversalSewingProcessor::enterCombinationMode() { mStitchManager->enterCombinationMode(); }

void CUniversalSewingProcessor::enterSingleMode() { mStitchManager->enterSingleMode(); }

bool CUniversalSewingProcessor::prepareSewingCombination() { return mStitchManager->prepareSewingCombination(); }

bool CUniversalSewingProcessor::prepareVsrCombination() { return mStitchManager->prepareVsrCombination(); }

std::uint16_t CUniversalSewingProcessor::getCombinationObjectId() { return mStitchManager->getCombinationObjectId(); }

bool CUniversalSewingProcessor::isCombinationEmpty() { return mStitchManager->isCombinationEmpty(); }

bool CUniversalSewingProcessor::loadAndInsertPattern(TReader* aCombinationReader, std::int32_t aPatternIdx)
{
    return mStitchManager->loadAndInsertPattern(aCombinationReader, aPatternIdx);
}

bool CUniversalSewingProcessor::loadPatternIntoCombination(TReader* reader, std::int32_t pattern)
{
    return mStitchManager->loadPatternIntoCombination(reader, pattern);
}

bool CUniversalSewingProcessor::loadNewCombination(TReader* reader)
{
    return mStitchManager->loadNewCombination(reader);
}

bool CUniversalSewingProcessor::compileSecuringData() { return mStitchManager->compileSecuringData(); }

bool CUniversalSewingProcessor::overrideSecuringStitchDataForFunctionChain()
{
    return mStitchManager->overrideSecuringStitchDataForFunctionChain();
}

bool CUniversalSewingProcessor::overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set)
{
    return mStitchManager->overrideSecuringStitchDataForFunctionChain(set);
}

bool CUniversalSewingProcessor::compileTieUpData() { return mStitchManager->compileTieUpData(); }

bool CUniversalSewingProcessor::reprocessSupplierCombination()
{
    return mStitchManager->reprocessSupplierCombination();
}

bool CUniversalSewingProcessor::reselectCurrentCombination() { return mStitchManager->reselectCurrentCombination(); }

bool CUniversalSewingProcessor::removePattern(std::int32_t pattern) { return mStitchManager->removePattern(pattern); }

void CUniversalSewingProcessor::resetUserSettings(std::int32_t scope) { mStitchManager->resetUserSettings(scope); }

// An index of -1 means that the level is not named, so three of them name no element at all.
void CUniversalSewingProcessor::clearElementPosition() { mStitchManager->setElementPosition(-1, -1, -1); }

bool CUniversalSewingProcessor::saveCombination(SDDI::CDeviceCatalogWriter* destination)
{
    return mStitchManager->saveCombination(destination);
}

bool CUniversalSewingProcessor::saveCombinationAsExp(bool aUseDedicatedName)
{
    return mStitchManager->saveCombinationAsExp(aUseDedicatedName);
}

void CUniversalSewingProcessor::stitchManagerNoOperation() { mStitchManager->stitchManagerNoOperation(); }

bool CUniversalSewingProcessor::saveSettings(std::int32_t arg) { return mStitchManager->saveSettings(arg); }

bool CUniversalSewingProcessor::saveTemporarySettings() { return mStitchManager->saveTemporarySettings(); }

// --- processor wrapper ----------------------------------------------------------------------------

bool CUniversalSewingProcessor::collectControlLinkParameters(PARI::IParameterSet* set)
{
    return mProcessor->collectControlLinkParameters(set);
}

// Chooses between two lookups by the indexes. With (-1, -1, -1) the processor is asked without a
// position; a single index of 0 or more, as in (2, -1, -1), is enough for the lookup at a
// position.
PARI::CParameterPtr CUniversalSewingProcessor::getControlLinkParameter(
    PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (pattern < 0 && segment < 0 && action < 0)
        return mProcessor->getControlInputParameter(id);
    return mProcessor->getControlInputParameterAt(id, pattern, segment, action);
}

void CUniversalSewingProcessor::describePosition(
    std::string& text, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    mProcessor->describePosition(text, pattern, segment, action);
}

void CUniversalSewingProcessor::getCombinationCounter(std::int32_t& first, std::int32_t& second)
{
    mProcessor->getCombinationCounter(first, second);
}

bool CUniversalSewingProcessor::getCombinationTitle(std::string& title)
{
    return mProcessor->getCombinationTitle(title);
}

void CUniversalSewingProcessor::getCurrentPatternTitle(std::string& title)
{
    mProcessor->getCurrentPatternTitle(title);
}

void CUniversalSewingProcessor::getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action)
{
    mProcessor->getCurrentPosition(pattern, segment, action);
}

bool CUniversalSewingProcessor::queryCurrentElementValue(double& out)
{
    return mProcessor->queryCurrentElementValue(out);
}

bool CUniversalSewingProcessor::getCurrentElementExtent(double& out)
{
    return mProcessor->getCurrentElementExtent(out);
}

void CUniversalSewingProcessor::getCurrentSegmentTitle(std::string& title)
{
    mProcessor->getCurrentSegmentTitle(title);
}

PARI::CParameterPtr CUniversalSewingProcessor::getControlInputMapParameter(PARI::PARAM_ID id)
{
    return mProcessor->getControlInputMapParameter(id);
}

bool CUniversalSewingProcessor::getRanges(float& width, float& minX, float& maxX, float& unusedA, float& unusedB,
    float& minFFX, float& maxFFX, float& height, float& minY, float& maxY)
{
    return mProcessor->getRanges(width, minX, maxX, unusedA, unusedB, minFFX, maxFFX, height, minY, maxY);
}

// Returns the ranges of the processed patterns as doubles in one array. On false the array holds
// zeros, never the start values used below, so a caller cannot mistake 10000 for a real limit.
bool CUniversalSewingProcessor::getMaxDifferenceCoords(TMaxDifferenceCoords& extents)
{
    // Cleared first, because both early returns leave the array in this state. Entries beyond the
    // ten written below stay 0 as well.
    extents.fill(0.0);
    if (!mProcessor->isProcessed())
        return false;
    // Widths grow from 0, the limits from the far side, so that the
    // patterns alone decide.
    constexpr float kFar = 10000.0F;
    // A minimum starts at 10000 and a maximum at -10000. A first pattern reaching from -4.5 to 4.5
    // thus replaces both, whereas a start at 0 would hide a pattern lying wholly on one side, such
    // as 2 to 5.
    float width = 0.0F, minX = kFar, maxX = -kFar, unusedA = 0.0F, unusedB = 0.0F, minFFX = kFar, maxFFX = -kFar,
          height = 0.0F, minY = kFar, maxY = -kFar;
    if (!mProcessor->getRanges(width, minX, maxX, unusedA, unusedB, minFFX, maxFFX, height, minY, maxY))
        return false;
    // The order is the meaning of the array: width is entry 0, minX and maxX are 1 and 2, height
    // is 7, and minY and maxY are 8 and 9. Readers that go by index depend on it.
    const float values[] = { width, minX, maxX, unusedA, unusedB, minFFX, maxFFX, height, minY, maxY };
    for (std::size_t i = 0; i < std::size(values); ++i)
        extents[i] = values[i];
    return true;
}

// Answers 1 when the pattern at the current position has its sideway motion flag set, else 0. An
// unprocessed tree, a missing position, a missing parameter and an unset value all give 0.
std::uint8_t CUniversalSewingProcessor::getSidewayMotionState()
{
    if (!mProcessor->isProcessed())
        return 0;
    // Preset to -1 so that a position that is not filled in is recognised by the test on pattern
    // below.
    std::int32_t pattern = -1, segment = -1, action = -1;
    mProcessor->getCurrentPosition(pattern, segment, action);
    if (pattern < 0)
        return 0;
    // Segment and action are -1 because the flag is looked up at the pattern or above it, not at
    // the element being sewn. The local pointer also keeps the parameter alive while its value is
    // read.
    const PARI::CParameterPtr own
        = mProcessor->getParameterAtOrAbove(pattern, -1, -1, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
    const PARI::CVariant* value = own ? own->getValue(PARI::LAYER_TEMP, true) : nullptr;
    // A value of type 0 counts as not set, so getBool() is not asked of it.
    return value != nullptr && value->getType() != 0 && value->getBool() ? 1 : 0;
}

// Does the same as prepareCommandList() but tolerates a missing supplier. True means that the
// request was passed on, not that the position was reached.
bool CUniversalSewingProcessor::setCommandPosition(std::int32_t pattern, bool activate)
{
    if (mSupplier == nullptr)
        return false;
    mSupplier->prepareCommandList(pattern, activate);
    return true;
}

// The value becomes the history capacity of the supplier; without a supplier it is dropped.
void CUniversalSewingProcessor::setRestartOption(std::int32_t value)
{
    if (mSupplier != nullptr)
        mSupplier->setHistoryCapacity(value);
}

// Turns the first selected element of the tree editor into a position. The walk goes from the
// element up to the combination and notes the child index on each level. An action that is child 4
// of segment 0 in pattern 2 gives (2, 0, 4); a selected pattern with index 2 gives (2, -1, -1). On
// false the caller's three values are untouched, as they are written at the very end.
bool CUniversalSewingProcessor::adjustElementPosition(
    std::int32_t& pattern, std::int32_t& segment, std::int32_t& action)
{
    if (!mProcessor->isProcessed())
        return false;
    IElementTreeEditor* editor = mRoot->getElementTreeEditor();
    // Without an editor an empty selection takes its place, so that one size test covers both
    // cases.
    const CElementVector selection = editor != nullptr ? editor->getSelection() : CElementVector();
    if (selection.size() == 0)
        return false;
    // Pattern, segment and action index of the first selected element,
    // found upwards; it must lie in the combination being sewn.
    std::int32_t indexes[3] = { -1, -1, -1 };
    // Further selected elements are ignored.
    const AElement* element = *selection.begin();
    // The combination itself names no position.
    if (element == nullptr || element->getType() <= 1)
        return false;
    // Stops at an element of type 1 or less, the level of the combination, or fails on the way.
    while (element != nullptr && element->getType() > 1) {
        const AElement* parent = element->getParent();
        // An element without a parent belongs to no combination, and a type above 4 would index
        // past the three entries.
        if (parent == nullptr || element->getType() > 4)
            return false;
        // Types 2, 3 and 4 become entries 0, 1 and 2, that is pattern, segment and action. Levels
        // below the selected element keep their -1.
        indexes[element->getType() - 2] = parent->getChildIndex(element);
        element = parent;
    }
    // Compares identity, not content: an element of another tree, even an equal copy, has no
    // position in the combination being sewn.
    if (element == nullptr || element != mRoot->getProcessor()->getCombination().get())
        return false;
    pattern = indexes[0];
    segment = indexes[1];
    action = indexes[2];
    return true;
}

void CUniversalSewingProcessor::getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions)
{
    mProcessor->getElementCounts(patterns, segments, actions);
}

// Works on the caller's values in place: first is handed to the search backwards, last to the
// search forwards, and lastPattern receives the index of the last pattern.
bool CUniversalSewingProcessor::getSubdividedRange(std::int32_t& first, std::int32_t& last, std::int32_t& lastPattern)
{
    // All three are carried out whatever the first answers.
    const bool before = mProcessor->findPreviousSubdivision(first);
    const bool after = mProcessor->findNextSubdivision(last);
    const bool count = mProcessor->getLastPatternIndex(lastPattern);
    // Combined only now, since a chain of calls joined by && would skip the later ones after a
    // failure. A false answer therefore does not mean that all three values are unchanged.
    return before && after && count;
}

bool CUniversalSewingProcessor::getPresserFootRecommendation(std::string& foot)
{
    return mProcessor->getPresserFootRecommendation(foot);
}

PARI::CParameterPtr CUniversalSewingProcessor::getParameterAtOrAbove(
    std::int32_t pattern, std::int32_t segment, std::int32_t action, PARI::PARAM_ID id)
{
    return mProcessor->getParameterAtOrAbove(pattern, segment, action, id);
}

// Follows the same rule as getControlLinkParameter(): three negative indexes ask without a
// position, anything else asks at the given one.
PARI::CParameterPtr CUniversalSewingProcessor::getStateOutputParameter(
    PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (pattern < 0 && segment < 0 && action < 0)
        return mProcessor->getStateOutputParameter(id);
    return mProcessor->getStateOutputParameterAt(id, pattern, segment, action);
}

bool CUniversalSewingProcessor::getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
    SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
    double& unusedB)
{
    return mProcessor->getVisualStitchSnapshot(
        aPatternIndex, aSegmentIndex, stitches, suitableXList, allSuitable, unusedA, unusedB);
}

bool CUniversalSewingProcessor::hasLengthControl(std::int32_t pattern) { return mProcessor->hasLengthControl(pattern); }

bool CUniversalSewingProcessor::isRotatedOrDistorted(bool currentOnly)
{
    return mProcessor->isRotatedOrDistorted(currentOnly);
}

bool CUniversalSewingProcessor::isTripleStitch(bool currentOnly) { return mProcessor->isTripleStitch(currentOnly); }

std::int32_t CUniversalSewingProcessor::getIteratorValue() { return mProcessor->getIteratorValue(); }

bool CUniversalSewingProcessor::positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    return mProcessor->positionIterator(pattern, segment, action);
}

bool CUniversalSewingProcessor::isProcessed() { return mProcessor->isProcessed(); }

bool CUniversalSewingProcessor::hasPatternOffsets() { return mProcessor->hasPatternOffsets(); }

bool CUniversalSewingProcessor::hasRotation() { return mProcessor->hasRotation(); }

void CUniversalSewingProcessor::compilerNoOperation() { mProcessor->compilerNoOperation(); }

bool CUniversalSewingProcessor::process(std::int32_t arg) { return mProcessor->process(arg); }

bool CUniversalSewingProcessor::addControlInputObserver(TObserver* observer)
{
    return mProcessor->addControlInputObserver(observer);
}

bool CUniversalSewingProcessor::addStateOutputObserver(TObserver* observer)
{
    return mProcessor->addStateOutputObserver(observer);
}

bool CUniversalSewingProcessor::removeControlInputObserver(TObserver* observer)
{
    return mProcessor->removeControlInputObserver(observer);
}

bool CUniversalSewingProcessor::removeStateOutputObserver(TObserver* observer)
{
    return mProcessor->removeStateOutputObserver(observer);
}

void CUniversalSewingProcessor::reset() { mProcessor->reset(); }

bool CUniversalSewingProcessor::rewind(
    std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg)
{
    return mProcessor->rewind(pattern, segment, action, arg);
}

// Sets the range for the whole combination or for one element, depending on the position. The
// processor gets a plain pointer, which the by-value parameter keeps valid for the length of the
// call.
bool CUniversalSewingProcessor::setControlLinkRange(
    PARI::CParameterPtr parameter, const USPI::CElementPositionRecord* position, bool notify, bool update, bool force)
{
    if (USPI::isCombinationPosition(position))
        return mProcessor->setControlLinkRange(parameter.get(), notify, update, force);
    // From here on position is dereferenced, so it must not be null when isCombinationPosition()
    // says no.
    return mProcessor->setControlLinkRangeAt(parameter.get(), position->mPatternIndex, position->mSegmentIndex,
        position->mActionIndex, notify, update, force);
}

// Splits by position in the same way as setControlLinkRange(), with the target layer as an
// additional argument in both branches.
bool CUniversalSewingProcessor::setControlLinkValue(PARI::CParameterPtr parameter,
    const USPI::CElementPositionRecord* position, bool notify, bool update, bool force, std::int32_t layer)
{
    if (USPI::isCombinationPosition(position))
        return mProcessor->setControlLinkValue(parameter.get(), notify, update, force, layer);
    return mProcessor->setControlLinkValueAt(parameter.get(), position->mPatternIndex, position->mSegmentIndex,
        position->mActionIndex, notify, update, force, layer);
}

void CUniversalSewingProcessor::setGroupWalkMode(std::int32_t on) { mProcessor->setGroupWalkMode(on); }

bool CUniversalSewingProcessor::setMachineRanges(
    double& min196, double& max196, double& min339, double& max339, double& min294, double& max294)
{
    return mProcessor->setMachineRanges(min196, max196, min339, max339, min294, max294);
}

void CUniversalSewingProcessor::initializeMachineDefaults(std::int32_t rangeObservation)
{
    mProcessor->initializeMachineDefaults(rangeObservation);
}

void CUniversalSewingProcessor::adjustCuttingSpace(std::int32_t pattern, std::int32_t segment)
{
    mProcessor->adjustCuttingSpace(pattern, segment);
}

void CUniversalSewingProcessor::requestCommandResync() { mProcessor->requestCommandResync(); }

// --- what the sewing controller asks of the supply and the position ---------------------

std::int32_t CUniversalSewingProcessor::queryCommandSupplier()
{
    // Without a supplier the answer is 0, which a caller cannot tell from a supplier that answers
    // 0.
    return mSupplier != nullptr ? mSupplier->queryCommandSupplier() : 0;
}

void CUniversalSewingProcessor::setCommandSupplierFlag(std::int32_t value)
{
    if (mSupplier != nullptr)
        mSupplier->setCommandSupplierFlag(value);
}

// Starts the generator from the command at the needle or, if there is none, from the current one.
// The last argument has no influence.
bool CUniversalSewingProcessor::insertSecuringStitchAtNeedle(
    USPI::RcUspDualLayeredCommandPtr atNeedle, USPI::RcUspDualLayeredCommandPtr current, std::int32_t)
{
    if (mSupplier == nullptr)
        return false;
    // Just the chosen pointer is moved. Should both be null, the supplier receives a null command.
    return mSupplier->setGeneratorStartCommand(atNeedle ? std::move(atNeedle) : std::move(current));
}

bool CUniversalSewingProcessor::isPositionMarked() { return mProcessor->isPositionMarked(); }

// Reports the speed limit of the combination if it has one. On false speed keeps its former value,
// so the caller must test the result before using it; the other two arguments are not used.
bool CUniversalSewingProcessor::getMaxSpeedOfCombination(std::int32_t& speed, std::int32_t&, bool)
{
    const RcElementPtr combination = mRoot->getProcessor()->getCombination();
    // The cast also yields null for a missing combination, so the test below covers that case too.
    const auto* advanced = dynamic_cast<const AAdvancedElement*>(combination.get());
    // INT32_MAX is treated as no limit and is not passed on as a speed.
    if (advanced == nullptr || !mProcessor->isProcessed() || advanced->getMaxSpeed() == INT32_MAX)
        return false;
    speed = advanced->getMaxSpeed();
    return true;
}

// --- own ------------------------------------------------------------------------------------

CElementTreePacker* CUniversalSewingProcessor::createElementTreePacker() { return mRoot->createElementTreePacker(); }

void CUniversalSewingProcessor::setErrorHandler(USPI::IErrorHandler* handler)
{
    mRoot->getErrorManager()->setErrorHandler(handler);
}

// Stored in the holder whose address the manager got at construction, so the manager itself needs
// no call.
void CUniversalSewingProcessor::setUserCallback(USPI::IUniversalSewingProcessorUserCB* callback)
{
    mCallback.setItsIUniversalSewingProcessorUserCB(callback);
}

void CUniversalSewingProcessor::clearUserCallback(USPI::IUniversalSewingProcessorUserCB* callback)
{
    mCallback.clearItsIUniversalSewingProcessorUserCB(callback);
}

// Mind the order of the last two arguments: the feed in Y comes before the feed in X. Two further
// values of the command are fixed at 0.0 and false.
USPI::RcUspDualLayeredCommandPtr CUniversalSewingProcessor::createUspDualLayeredCommand(
    std::int32_t type, double positionX, double positionY, double feedY, double feedX)
{
    return CUspDualLayeredCommand::create(type, positionX, positionY, feedY, feedX, 0.0, false);
}

// Changes the given command in place and returns null in every case; the caller goes on with its
// own pointer. Calls in a row alternate between types 21 and 20. From another type the first call
// gives X 3, Y 6, feed 2. The second gives X -3, Y -6, the third feed -2, the fourth X 3, Y 6 and
// the fifth feed 2, after which the round repeats.
USPI::RcUspDualLayeredCommandPtr CUniversalSewingProcessor::makeTestCommand(USPI::RcUspDualLayeredCommandPtr& command)
{
    if (!command)
        return {};
    switch (command->getType()) {
    case 20:
        // The positions are kept, so this step turns round the feed alone.
        command->setFabricFeedY(-1.0 * command->getFabricFeedY());
        command->setType(21);
        break;
    case 21: {
        // Y is derived from X and its former value is lost: X 3 gives X -3 and Y -6.
        const double v = -1.0 * command->getPositionX();
        command->setPositionX(v);
        command->setPositionY(v + v);
        command->setType(20);
        break;
    }
    // Any other type gets fixed start values, so the sequence does not depend on what the command
    // held before.
    default:
        command->setPositionX(3.0);
        command->setPositionY(6.0);
        command->setFabricFeedY(2.0);
        command->setType(21);
        break;
    }
    return {};
}

// Like makeTestCommand() it works in place and returns null, but it writes constants instead of
// changing signs. The values therefore settle at X 3, Y 6 and feed 2 while the type alternates.
USPI::RcUspDualLayeredCommandPtr CUniversalSewingProcessor::makeFixedTestCommand(
    USPI::RcUspDualLayeredCommandPtr& command)
{
    if (!command)
        return {};
    switch (command->getType()) {
    // Positions are not touched here; they stay as the earlier step or the caller left them.
    case 20:
        command->setFabricFeedY(2.0);
        command->setType(21);
        break;
    // The feed is not touched here.
    case 21:
        command->setPositionX(3.0);
        command->setPositionY(6.0);
        command->setType(20);
        break;
    // Sets all three values at once and ends at type 20, where makeTestCommand() ends at 21.
    default:
        command->setPositionX(3.0);
        command->setPositionY(6.0);
        command->setFabricFeedY(2.0);
        command->setType(20);
        break;
    }
    return {};
}

// Behaves exactly like makeFixedTestCommand(), so a change there shows here and in
// makeFixedTestCommand3() too.
USPI::RcUspDualLayeredCommandPtr CUniversalSewingProcessor::makeFixedTestCommand2(
    USPI::RcUspDualLayeredCommandPtr& command)
{
    return makeFixedTestCommand(command);
}

USPI::RcUspDualLayeredCommandPtr CUniversalSewingProcessor::makeFixedTestCommand3(
    USPI::RcUspDualLayeredCommandPtr& command)
{
    return makeFixedTestCommand(command);
}

} // namespace USP

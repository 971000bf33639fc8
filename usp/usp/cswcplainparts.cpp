/*
 * Supplies reduced sewing parts and the factory that hands them out. A load runs through read(),
 * which fills the shared packer and prepares the tree; the result then either replaces
 * mCombination or gives up its first pattern to it. The remaining supplier methods work on
 * mCombination or pass to the processor, and both may be absent. The factory drops the arguments
 * that the plain parts have no use for. ISwcPartFactory::get() returns the installed factory or,
 * without one, gPlainParts.
 */
#include "usp/usp/cswcplainparts.h"

#include "persistence/sddi/cdevicecatalogreader.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cswccommandsupplier.h"
#include "usp/usp/cswccommandsupplierstitches.h"
#include "usp/usp/cswcexpgenerator.h"
#include "usp/usp/ielementtreepacker.h"

#include <atomic>
#include <utility>

namespace USP {

// --- combination supplier --------------------------------------------------------

CSwcPlainCombinationSupplier::CSwcPlainCombinationSupplier(CProcessor* processor, IElementTreePacker* packer)
    : mProcessor(processor)
    , mPacker(packer)
{
}

// An empty result covers a missing reader or packer, a failed read and a tree that could not be
// prepared.
RcElementPtr CSwcPlainCombinationSupplier::read(TReader* reader)
{
    if (reader == nullptr || mPacker == nullptr)
        return {};
    // The same packer serves each load, so what the previous one left must go first.
    mPacker->clear();
    if (!reader->read(*mPacker))
        return {};
    // A loaded tree is prepared, so that the stitch manager's consistency
    // check finds it processed.
    RcElementPtr combination = mPacker->getCombination();
    if (combination && !combination->prepareTree(true, true, false))
        return {};
    return combination;
}

// A failed load returns null and leaves the previous combination in place.
RcElementPtr CSwcPlainCombinationSupplier::loadCombination(TReader* reader)
{
    RcElementPtr combination = read(reader);
    if (combination)
        mCombination = combination;
    return combination;
}

// Takes over just the first pattern of what was loaded. With three patterns present, index 1 goes
// to insertChild(), while -1 or 3 goes to addChild().
bool CSwcPlainCombinationSupplier::loadAndInsertPattern(TReader* reader, std::int32_t pattern)
{
    RcElementPtr loaded = read(reader);
    if (!loaded || !mCombination || loaded->getChildCount() == 0)
        return false;
    // This reference keeps the pattern alive once the loaded tree has let go of it.
    RcElementPtr first = loaded->getChildByNumber(0);
    // The pattern leaves its old parent before it gets a new one.
    loaded->removeChild(first.get());
    if (pattern < 0 || pattern >= mCombination->getChildCount())
        mCombination->addChild(first.get());
    else
        mCombination->insertChild(first.get(), pattern);
    return true;
}

bool CSwcPlainCombinationSupplier::loadPatternIntoCombination(
    TReader* reader, std::int32_t pattern, USPI::IUniversalSewingProcessorUserCB*)
{
    return loadAndInsertPattern(reader, pattern);
}

// A negative index is turned away before the lookup; without a combination or a child found,
// nothing changes and the answer is false.
bool CSwcPlainCombinationSupplier::removePattern(std::int32_t pattern)
{
    RcElementPtr child = mCombination && pattern >= 0 ? mCombination->getChildByNumber(pattern) : RcElementPtr();
    if (!child)
        return false;
    mCombination->removeChild(child.get());
    return true;
}

// Clears the temporary layer and no other.
void CSwcPlainCombinationSupplier::clearParameterLayer(std::int32_t pattern, std::int32_t segment, std::int32_t key)
{
    if (mProcessor != nullptr)
        mProcessor->clearParameterLayer(pattern, segment, PARI::LAYER_TEMP, key);
}

// Ignored until the processor has processed a tree.
void CSwcPlainCombinationSupplier::setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (mProcessor != nullptr && mProcessor->isProcessed())
        mProcessor->positionIterator(pattern, segment, action);
}

// Without a combination the caller's text stays as it was.
void CSwcPlainCombinationSupplier::getTitle(std::string& title) const
{
    if (mCombination)
        mCombination->getTitle(title);
}

// 0 means that there is no combination.
std::uint16_t CSwcPlainCombinationSupplier::getObjectId() const
{
    return mCombination ? mCombination->getObjectId() : 0;
}

// A combination without children counts as empty, just like a missing one.
bool CSwcPlainCombinationSupplier::isCombinationEmpty() const
{
    return !mCombination || mCombination->getChildCount() == 0;
}

// --- editors ------------------------------------------------------------------------

bool CSwcPlainConnectingStitchEditor::evaluate(
    PARI::CParameterPtr, bool& reselect, std::int32_t& first, std::int32_t& second)
{
    reselect = false;
    first = -1;
    second = -1;
    return false;
}

bool CSwcPlainConnectingStitchEditor::mayRemove(std::int32_t, std::int32_t& connecting)
{
    connecting = -1;
    return true;
}

// --- the creation point ----------------------------------------------------------------

ISwcRegularSupplier* CSwcPlainPartFactory::createRegularSupplier(CProcessor* processor)
{
    return new CSwcCommandSupplier(processor);
}

ISwcListGenerator* CSwcPlainPartFactory::createAddOnGenerator(CProcessor* processor)
{
    return new CSwcCommandSupplierAddOnStitches(processor);
}

ISwcListGenerator* CSwcPlainPartFactory::createTieUpGenerator(CProcessor* processor)
{
    return new CSwcCommandSupplierTieUpStitches(processor);
}

// The mode flag is ignored: both modes get the same supplier.
ISwcCombinationSupplier* CSwcPlainPartFactory::createCombinationSupplier(
    bool, IStitchManager*, CProcessor* processor, IElementTreeEditor*, IElementTreePacker* packer)
{
    return new CSwcPlainCombinationSupplier(processor, packer);
}

ISwcConnectingStitchEditor* CSwcPlainPartFactory::createConnectingStitchEditor(
    ISwcCombinationSupplier*, IStitchManager*, IUspManager*)
{
    return new CSwcPlainConnectingStitchEditor();
}

ISwcElongationEditor* CSwcPlainPartFactory::createElongationEditor(
    bool, ISwcCombinationSupplier*, IStitchManager*, IUspManager*)
{
    return new CSwcPlainElongationEditor();
}

IStitchManagerHelper* CSwcPlainPartFactory::createStitchManagerHelper(IStitchManager*)
{
    return new CSwcPlainStitchManagerHelper();
}

ISwcExpGenerator* CSwcPlainPartFactory::createExpGenerator() { return new CSwcExpGenerator(); }

namespace {
    CSwcPlainPartFactory gPlainParts;
    std::atomic<ISwcPartFactory*> gInstalled { nullptr };
} // namespace

ISwcPartFactory& ISwcPartFactory::get()
{
    ISwcPartFactory* installed = gInstalled.load();
    return installed != nullptr ? *installed : gPlainParts;
}

// The factory is not owned here and must stay alive while installed; null restores gPlainParts.
void ISwcPartFactory::install(ISwcPartFactory* factory) { gInstalled.store(factory); }

} // namespace USP

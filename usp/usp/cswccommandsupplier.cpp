/*
 * Forwards each request for sewing commands to whichever of three strategies mCurrent points at.
 * All three work on the one history owned here, including its iterator, so a walk begun by one
 * strategy is continued by the next from the same place. The start methods swap the pointer and
 * publish the new mode. The prepare methods fill the history through the current strategy, so the
 * strategy has to be chosen before the fill.
 */
#include "usp/usp/cswccommandsupplier.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/usptrace.h"

namespace USP {

namespace {

    constexpr std::int32_t kRegularSewing = 0;
    constexpr std::int32_t kBackSteppingActive = 1;
    constexpr std::int32_t kBackSteppingRestoring = 2;

} // namespace

CSwcCommandSupplier::CSwcCommandSupplier(CProcessor* processor)
    : mProcessor(processor)
{
    // The strategies keep a pointer to mHistory, which is declared before them and therefore
    // destroyed after them.
    mRegularSewing = std::make_unique<CSwcCmdSupplierRegularSewing>(this, &mHistory, processor);
    mBackSteppingActive = std::make_unique<CSwcCmdSupplierBackSteppingActive>(this, &mHistory, processor);
    mBackSteppingRestoring = std::make_unique<CSwcCmdSupplierBackSteppingRestoring>(this, &mHistory);
    // No owner yet: the three notifications go nowhere.
    makeRegularSewingCurrent();
    notifyRegularSewingStarted();
    requestParameterChange(PARI::SEW_BACK_STEPPING, false);
}

CSwcCommandSupplier::~CSwcCommandSupplier() = default;

void CSwcCommandSupplier::publishMode(std::int32_t mode)
{
    publishParameter(PARI::makeParameter(PARI::SEW_BACK_STEPPING_MODE, new PARI::CVariant(mode)));
}

void CSwcCommandSupplier::makeRegularSewingCurrent()
{
    // Set before the reset, which goes through mCurrent and puts the iterator back on the newest
    // entry.
    mCurrent = mRegularSewing.get();
    mCurrent->resetHistoryIterator();
    publishMode(kRegularSewing);
}

void CSwcCommandSupplier::startRegularSewing()
{
    // A repeated start publishes nothing and leaves the iterator alone.
    if (mCurrent == mRegularSewing.get())
        return;
    makeRegularSewingCurrent();
    notifyRegularSewingStarted();
    requestParameterChange(PARI::SEW_BACK_STEPPING, false);
}

void CSwcCommandSupplier::startBackSteppingActive()
{
    // A repeated start must not clear the flags of a walk already under way.
    if (mCurrent == mBackSteppingActive.get())
        return;
    // Stays false until a back step is handed out, which lets a quick release skip restoring. The
    // iterator is not reset, so back-stepping after a partial restore goes on from where that
    // restore stopped.
    mHistory.backStepDelivered = false;
    mHistory.backSteppingJustStarted = true;
    mCurrent = mBackSteppingActive.get();
    publishMode(kBackSteppingActive);
    notifyBackSteppingStarted();
}

void CSwcCommandSupplier::startBackSteppingRestoring()
{
    // Without an active walk back there is nothing to restore. Mode 0 is published even if regular
    // sewing was already current.
    if (mCurrent != mBackSteppingActive.get()) {
        mCurrent = mRegularSewing.get();
        publishMode(kRegularSewing);
        return;
    }
    // Nothing walked back: straight on with regular sewing.
    if (mCurrent->isIteratorAtHistoryBegin() || !mHistory.backStepDelivered) {
        // A press and release with no stitch between them publishes mode 1, then mode 0, and never
        // mode 2.
        makeRegularSewingCurrent();
        return;
    }
    mCurrent = mBackSteppingRestoring.get();
    publishMode(kBackSteppingRestoring);
    requestParameterChange(PARI::SEW_BACK_STEPPING, false);
}

void CSwcCommandSupplier::clearHistory()
{
    mHistory.entries.clear();
    // Clearing invalidates iterators to the entries, so the stored one is moved to the end.
    mHistory.iterator = mHistory.entries.end();
}

void CSwcCommandSupplier::restartRegularSewingAt(std::int32_t pattern)
{
    // Comes first because the fill below adds its commands through the current strategy.
    startRegularSewing();
    prepareCommandList(pattern, -1, -1);
}

void CSwcCommandSupplier::getNextCommand(RcCommandPtr& out, RcCommandPtr current)
{
    mCurrent->getNextCommand(out, std::move(current));
}

void CSwcCommandSupplier::getNextCommand(RcCommandPtr& out) { mCurrent->getNextCommand(out); }

bool CSwcCommandSupplier::getUpdatedCommands(
    RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value)
{
    return mCurrent->getUpdatedCommands(list, first, current, parameterId, value);
}

bool CSwcCommandSupplier::hasMoveCommands() const { return mCurrent->hasMoveCommands(); }

void CSwcCommandSupplier::addToAccumulatedLength(float length, std::int32_t pattern, std::int32_t segment)
{
    mCurrent->addToAccumulatedLength(length, pattern, segment);
}

void CSwcCommandSupplier::prepareCommandList(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    mHistory.moveCount = 0;
    RcCommandList list;
    const bool listed = mProcessor != nullptr
        && mProcessor->getHistoryCommandRange(
            list, static_cast<std::int32_t>(mHistory.capacity), pattern, segment, action);
    // An empty answer is no list either.
    if (listed && !list.empty()) {
        // Each command added becomes the newest entry, so the last of the list ends up at the
        // front. Earlier entries are not cleared first.
        for (const RcCommandPtr& command : list)
            mCurrent->addCommandToHistory(command);
    } else {
        traceText(TCSI::eTraceInfo,
            "CSwcCommandSupplier::prepareCommandList() no list available ------> we use dummy stitches.....");
        double minX = 0.0;
        double maxX = 0.0;
        // Without a processor the range is -10000 to 10000; a machine range of -4.5 to 4.5 is
        // taken as it is.
        getMachineRangeX(mProcessor, minX, maxX);
        const RcCommandPtr dummy = CCommand::create(eSewDualLayered, 0.0, 0.0, 2.5, minX, maxX, 0.0);
        // The command is null when the pool has no room. Nothing is added then, and a history that
        // was empty stays empty.
        for (std::size_t i = 0; dummy && i < mHistory.capacity; ++i)
            mCurrent->addCommandToHistory(dummy);
    }
    mCurrent->resetHistoryIterator();
}

bool CSwcCommandSupplier::prepareCommandListIfEmpty()
{
    if (!mHistory.entries.empty())
        return false;
    // The result tells that a fill was run, be it from the processor's list or with dummies.
    prepareCommandList(-1, -1, -1);
    return true;
}

void CSwcCommandSupplier::prepareCommandListAtCurrentPosition()
{
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    if (mProcessor != nullptr)
        mProcessor->getIterator().getPosition(pattern, segment, action);
    // Without a processor all three parts are still -1.
    prepareCommandList(pattern, segment, action);
}

void CSwcCommandSupplier::resetHistoryIterator()
{
    if (mCurrent != nullptr)
        mCurrent->resetHistoryIterator();
}

void CSwcCommandSupplier::activateAndPrepare(std::int32_t pattern)
{
    // Unlike restartRegularSewingAt(), this keeps the current strategy, whichever it is.
    resetHistoryIterator();
    prepareCommandList(pattern, -1, -1);
}

void CSwcCommandSupplier::passToStrategy(std::int32_t) { mCurrent->spareHook(); }

void CSwcCommandSupplier::registerControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* observer)
{
    if (mProcessor != nullptr)
        mProcessor->addControlInputObserver(observer);
}

} // namespace USP

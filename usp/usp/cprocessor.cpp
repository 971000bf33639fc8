/*
 * Takes a sewing combination tree through set-up, preparation and positioning, and serves as the
 * meeting point between the tree's parameters and the machine's. The order is
 * initializeMachineDefaults(), setCombination(), process(), then rewind() or positionIterator();
 * mSetUp, mCombinationSet and mProcessed record the progress, and a step taken too early is
 * refused. Control link lookups for the current place start at the iterator's position and climb
 * the tree before falling back to the machine's own map, so one key may lead to another link once
 * the position moves. Changes of value, range and scope go to separate observer lists for control
 * inputs and state outputs.
 */
#include "usp/usp/cprocessor.h"

#include "usp/uspi/cuniversalsewingprocessorcb.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/ctracearea.h"
#include "usp/usp/cmachinecontrollink.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/imachinedefaultfactory.h"
#include "usp/usp/iprocessorlistener.h"
#include "usp/usp/irepeatcondition.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/iuniversalsewingprocessorparameterobserver.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"
#include "usp/uspi/usperrors.h"

#include <algorithm>
#include <cmath>

namespace USP {

namespace {

    // Stands for an open range in X. Intersecting it with a real range leaves the real one
    // unchanged as long as that lies between -10000 and 10000.
    constexpr double kNoRangeMin = -10000.0;
    constexpr double kNoRangeMax = 10000.0;

    // A null element gives an empty title, so error texts can be built without a check first.
    std::string titleOf(const AElement* element)
    {
        std::string title;
        if (element != nullptr)
            element->getTitle(title);
        return title;
    }

    // The effective value of a parameter (Temp down to Default).
    bool effectiveValue(const PARI::CParameterPtr& parameter, double& out)
    {
        if (!parameter)
            return false;
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        // A variant of type 0 counts as no value. On failure out is left as it was, so a caller
        // can preset its fallback.
        if (value == nullptr || value->getType() == 0)
            return false;
        out = value->getDouble();
        return true;
    }

    // Writes both limits or neither. Callers depend on that: they preset a default range and
    // ignore the result.
    bool rangeOf(const PARI::CParameterPtr& parameter, double& minValue, double& maxValue)
    {
        if (!parameter || parameter->getMinValue() == nullptr || parameter->getMaxValue() == nullptr)
            return false;
        minValue = parameter->getMinValue()->getDouble();
        maxValue = parameter->getMaxValue()->getDouble();
        return true;
    }

    // Appends the element first and the root last. notifyScopeChange() needs this order, because
    // it strips the shared ancestors from the back. A position without an element adds nothing.
    void collectChain(const CElementPointer& position, std::vector<AElement*>& chain)
    {
        for (AElement* element = elementAt(position); element != nullptr; element = element->getParent())
            chain.push_back(element);
    }

} // namespace

// --- processor -------------------------------------------------------------------

CProcessor::CProcessor(IErrorManager* errorManager, IMachineDefaultFactory* machineDefaults)
    : mSecuringData(std::make_shared<RcCommandList>())
    , mIterator(this)
    , mNotifierAdapter(this)
    , mErrorManager(errorManager)
    , mMachineDefaults(machineDefaults)
{
    // The first command gets an open X range, since no machine range is known before
    // rebuildLinks() has fetched the links.
    double minX = kNoRangeMin;
    double maxX = kNoRangeMax;
    mCurrentCommand = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, minX, maxX, 0.0);
    mIterator.getCreator().setSecuringList(mSecuringData);
    mIterator.getCreator().setDefaultSecuringData();
}

CProcessor::~CProcessor()
{
    // process() registers this processor as observer on links that others may still hold, so the
    // observers are taken off before the object is gone.
    dropLinkObservers();
    mCombination = RcElementPtr();
}

// Text and title are joined without a separator, which is why callers end their text with blanks.
void CProcessor::errorWithTitle(std::int32_t code, const std::string& text, const AElement* element)
{
    // The joined string is a temporary, so the pointer from c_str() is valid only until doError()
    // returns.
    if (mErrorManager != nullptr)
        mErrorManager->doError(static_cast<USPI::EError>(code), (text + titleOf(element)).c_str());
}

// The member pointer picks the event, so one loop serves value, range and scope notices. While
// notifications are off an event is dropped, not kept for later.
void CProcessor::tellObservers(
    const std::vector<TObserver*>& observers, void (TObserver::*what)(PARI::PARAM_ID), PARI::PARAM_ID key)
{
    if (!mNotificationsOn)
        return;
    // A copy: an observer may remove itself while it is told.
    const std::vector<TObserver*> copy = observers;
    // An observer added during this round is first told at the next event, while one taken out
    // during it is still reached by this round.
    for (TObserver* observer : copy)
        (observer->*what)(key);
}

// Called before the tree is exchanged or reset, because an iterator copy carries a position in the
// tree it was made for.
void CProcessor::deleteIterators()
{
    mSavedIterator.reset();
    mLookAheadA.reset();
    mLookAheadB.reset();
}

void CProcessor::dropLinkObservers()
{
    // rebuildLinks() stores whatever the factory returns, so an entry may hold an empty pointer
    // and is checked here.
    for (auto& entry : mControlInputs) {
        if (entry.second)
            entry.second->removeAllControlLinkObservers();
    }
    for (auto& entry : mStateOutputs) {
        if (entry.second)
            entry.second->removeAllControlLinkObservers();
    }
}

void CProcessor::rebuildLinks()
{
    ZEL_ASSERT(mMachineDefaults != nullptr);
    // The maps are emptied before the factory is checked, so without a factory both stay empty and
    // lookups find no machine link.
    mControlInputs.clear();
    mStateOutputs.clear();
    if (mMachineDefaults == nullptr)
        return;
    PARI::CParamIdKeySet ids;
    std::vector<PARI::PARAM_ID> list;
    mMachineDefaults->getControlInputIds(ids);
    ids.toVector(list);
    // The plain pointer goes from the factory's smart pointer into an RcOperandPtr, which works
    // only if the reference count is kept in the link object itself.
    for (PARI::PARAM_ID id : list)
        mControlInputs[id] = RcOperandPtr(mMachineDefaults->getControlInputLink(id).get());
    list.clear();
    mMachineDefaults->getStateOutputIds(ids);
    ids.toVector(list);
    for (PARI::PARAM_ID id : list)
        mStateOutputs[id] = RcOperandPtr(mMachineDefaults->getStateOutputLink(id).get());
}

// Adds a state output where the machine supplies none. A link that came from the factory wins and
// keeps its own default and limits.
void CProcessor::ensureOutput(
    PARI::PARAM_ID key, PARI::CVariant* defaultValue, PARI::CVariant* minValue, PARI::CVariant* maxValue)
{
    if (getStateOutputOperand(key)) {
        // The variants were never stored: the parameter takes them or
        // nobody does.
        PARI::CParameterPtr unused(new PARI::CParameter(key, defaultValue, minValue, maxValue));
        return;
    }
    PARI::CParameterPtr parameter(new PARI::CParameter(key, defaultValue, minValue, maxValue));
    mStateOutputs[key] = RcOperandPtr(new CMachineControlLink(parameter));
}

void CProcessor::initializeMachineDefaults(bool rangeObservation, bool, bool setUpOption)
{
    // This has to run while the old maps are in place: for a processed tree it moves the position
    // out of the tree and tells the observers about it.
    reset(1);
    // Observers leave the old keys before the rebuild and enter the new ones after it. A key found
    // in both sets is therefore announced as an exit followed by an enter.
    for (const auto& entry : mControlInputs)
        tellObservers(mControlInputObservers, &TObserver::onExitScope, entry.first);
    for (const auto& entry : mStateOutputs)
        tellObservers(mStateOutputObservers, &TObserver::onExitScope, entry.first);
    rebuildLinks();
    // This class itself relies on these two outputs. Without the first, refreshCreatorRange()
    // would have nowhere to publish the sewable range; the second is where isSnapshotMode() looks
    // when no element has an output of its own.
    ensureOutput(
        PARI::SEW_RANGE_SEWABLE, new PARI::CVariant(0.0f), new PARI::CVariant(-10000.0f), new PARI::CVariant(10000.0f));
    ensureOutput(
        PARI::SEW_SNAPSHOT_MODE, new PARI::CVariant(false), new PARI::CVariant(false), new PARI::CVariant(true));
    for (const auto& entry : mControlInputs)
        tellObservers(mControlInputObservers, &TObserver::onEnterScope, entry.first);
    for (const auto& entry : mStateOutputs)
        tellObservers(mStateOutputObservers, &TObserver::onEnterScope, entry.first);
    mRangeObservation = rangeObservation;
    mSetUpOption = setUpOption;
    mProcessed = false;
    mSetUp = true;
    // A tree set earlier was bound to the maps as they were before the rebuild, so process()
    // refuses it until setCombination() has been called again.
    mCombinationSet = false;
    // The listener list is walked directly, without a copy as for the observers, so a listener
    // must not add or remove listeners from inside its callback.
    for (IProcessorListener* listener : mListeners)
        listener->onSetUp();
}

// Makes the three connections setCombination() also makes for its own tree. The notifier adapter
// is a member of this processor, so the tree must not call it once the processor is gone.
void CProcessor::bindTree(AElement& tree)
{
    tree.setControlLinkMap(mControlInputs);
    tree.setStateOutputMap(mStateOutputs);
    tree.setParameterNotifier(&mNotifierAdapter);
}

// Replaces the tree and gives up the old one even when the new one is refused. An empty pointer, a
// tree without children, a missing set-up and a tree with nothing at 0, 0, 0 all end in false with
// no combination set.
bool CProcessor::setCombination(RcElementPtr combination)
{
    const TCSI::CTimeTrace timer(getTraceArea(), TCSI::eTraceInfo, TCSI::eKindOut, "USP::CProcessor::setCombination()");
    deleteIterators();
    // The creator must not keep pointing into the tree that goes.
    mIterator.getCreator().forgetElements();
    if (combination && combination->getChildCount() == 0)
        combination = RcElementPtr();
    CElementPointer& position = mIterator.getPositionRecord();
    if (mCombination) {
        // A copy is needed because position refers into the iterator: clear() would wipe the old
        // place before the scope notice could compare it. The old tree is still held by
        // mCombination here, so its elements can be asked for their keys.
        const CElementPointer old = position;
        position.clear();
        notifyScopeChange(old, position);
    }
    bool result = false;
    if (combination) {
        combination->setControlLinkMap(mControlInputs);
        combination->setStateOutputMap(mStateOutputs);
        if (!mSetUp) {
            if (mErrorManager != nullptr)
                mErrorManager->doError(USPI::eErrorNotSetUp, "CProcessor::initialize()");
        } else {
            const bool wrap = position.getWrapAround();
            combination->setParameterNotifier(&mNotifierAdapter);
            mCombination = combination;
            position.setCombination(mCombination.get());
            position.clear();
            publishPosition();
            position.setIndexes(-1, -1, -1);
            // Wrap-around is off while 0, 0, 0 is probed and stays off for an accepted tree. The
            // earlier setting is put back only when the probe finds nothing.
            position.setWrapAround(false);
            // The probe asks for the first action of the first segment of the first pattern. A
            // tree with patterns but no action there is not accepted.
            if (position.getElementAt(0, 0, 0)) {
                mCombinationSet = true;
                result = true;
            } else {
                position.setWrapAround(wrap);
                mCombinationSet = false;
            }
        }
    }
    // Whatever the outcome, process() has to run again before rewind() is allowed, and it also
    // puts the link observers back.
    mProcessed = false;
    dropLinkObservers();
    if (!result) {
        mCombination = RcElementPtr();
        mCombinationSet = false;
        position.setCombination(nullptr);
        position.clear();
    }
    return result;
}

// Hands the X range to the creator, subscribes to the links that influence it, checks the modes,
// prepares the tree and publishes its state outputs. The position has no pattern, segment or
// action selected afterwards, so a rewind() should follow to choose the starting place.
bool CProcessor::process(std::int32_t arg)
{
    const TCSI::CTimeTrace timer(getTraceArea(), TCSI::eTraceInfo, TCSI::eKindOut, "USP::CProcessor::process");
    // The early exits all go through here, so listeners hear of a failed run as well as of a
    // successful one.
    auto fail = [this]() {
        for (IProcessorListener* listener : mListeners)
            listener->onProcessed(false);
        return false;
    };
    if (!mCombination || !mCombinationSet) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorNotInitialized, "CProcessor::process()");
        return fail();
    }
    double minX = kNoRangeMin;
    double maxX = kNoRangeMax;
    getFabricFeedXRange(minX, maxX);
    mIterator.getCreator().setCombinationMode(isCombinationMode());
    mIterator.getCreator().setFabricFeedXRange(minX, maxX);
    // A change of either range comes back through onControlLinkChanged(), which recomputes the
    // creator's limits instead of passing the key on as a value change.
    for (PARI::PARAM_ID key : { PARI::SEW_MACHINE_RANGE_X, PARI::SEW_RESTRICTED_RANGE_X }) {
        if (RcOperandPtr link = getOperand(key))
            link->addControlLinkObserver(this);
    }
    // Besides setting the creator's limits once more, this publishes them as the range of
    // SEW_RANGE_SEWABLE, so the output is up to date before the tree is prepared.
    refreshCreatorRange();
    // Combination mode does not go together with these three modes. The first one found supplies
    // the error text and the rest are not looked at.
    if (isCombinationMode()) {
        const char* text = nullptr;
        if (mCombination->hasLmsMode())
            text = "Combination has LMS-Mode included   ";
        else if (mCombination->hasManualMode())
            text = "Combination has Manual-Mode included   ";
        else if (mCombination->hasStitchCounterMode())
            text = "Combination has StitchCounter-Mode included   ";
        if (text != nullptr) {
            errorWithTitle(USPI::eErrorSewingModeInconsistent, text, mCombination.get());
            return fail();
        }
    }
    if (!mCombination->prepareTree(arg != 0, true, false)) {
        errorWithTitle(USPI::eErrorFileProcess, "CProcessor::process()   ", mCombination.get());
        return fail();
    }
    // The links the elements add once their tree is processed (a pattern's
    // function-chain mark among them).
    mCombination->publishStateOutputs();
    for (std::int32_t i = 0; i < mCombination->getChildCount(); ++i) {
        if (AElement* pattern = childOf(mCombination.get(), i))
            pattern->publishStateOutputs();
    }
    // The flag given to initializeMachineDefaults() decides whether changes of the break-at-end
    // inputs reach onControlLinkChanged() and, through it, the control input observers.
    if (mRangeObservation) {
        for (PARI::PARAM_ID key : { PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
                 PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END }) {
            if (RcOperandPtr link = getOperand(key))
                link->addControlLinkObserver(this);
        }
    }
    mIterator.getPositionRecord().setIndexes(-1, -1, -1);
    if (!mCombination->hasUserSettings())
        traceText(TCSI::eTraceInfo, " no user setting found  ");
    // Set before the listeners are told, so that a listener may already call rewind(), which
    // refuses an unprocessed tree.
    mProcessed = true;
    for (IProcessorListener* listener : mListeners)
        listener->onProcessed(true);
    configureMachineFitter(mFitter);
    // A command still pending from an earlier run must not be handed out for the newly prepared
    // tree.
    mPendingCommand = RcCommandPtr();
    return true;
}

void CProcessor::configureMachineFitter(CRangeFitter& fitter) const
{
    // These presets stay in force where a link is missing or has no limits: without a range for
    // SEW_MACHINE_RANGE_FFX, for example, the fitter works with -1 to 1. The X range is looked up
    // from the current position, the other two directly in the machine's map.
    double xMin = kNoRangeMin, xMax = kNoRangeMax, ffxMin = -1.0, ffxMax = 1.0, ffyMin = -6.0, ffyMax = 6.0;
    getOperandRange(PARI::SEW_MACHINE_RANGE_X, xMin, xMax);
    rangeOf(getControlInputMapParameter(PARI::SEW_MACHINE_RANGE_FFX), ffxMin, ffxMax);
    rangeOf(getControlInputMapParameter(PARI::SEW_MACHINE_RANGE_Y), ffyMin, ffyMax);
    configureFitter(fitter, xMin, xMax, ffxMin, ffxMax, ffyMin, ffyMax);
}

// Puts a processed tree back to the state before process(). Counters that cannot be set back give
// a warning, and the reset still goes on to its end.
void CProcessor::reset(std::int32_t arg)
{
    deleteIterators();
    // Without a processed tree there is no position or counter to set back. The iterator copies
    // are gone by then, but the listeners are not told.
    if (!mCombination || !mProcessed)
        return;
    CElementPointer& position = mIterator.getPositionRecord();
    // The wrap-around setting is kept across both clear() calls and written back at the end.
    const bool wrap = position.getWrapAround();
    const CElementPointer old = position;
    position.clear();
    notifyScopeChange(old, position);
    // A reset sets the counters of the whole tree back, children first.
    if (!mCombination->updateCountersInTree(true, true, arg) && mErrorManager != nullptr)
        mErrorManager->doWarning(
            USPI::eWarningFileReset, ("CProcessor::reset()" + titleOf(mCombination.get())).c_str());
    dropLinkObservers();
    position.clear();
    position.setWrapAround(wrap);
    mProcessed = false;
    for (IProcessorListener* listener : mListeners)
        listener->onReset();
}

// Moves the iterator to the given place and tells the listeners whether that worked. The
// remainder, the pending command and the look-ahead iterators belong to the old place, so they are
// dropped before the checks; a refused rewind loses them too.
bool CProcessor::rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg)
{
    // With no particular action asked for, the creator's resume state no longer applies. A rewind
    // to a given action, 0 included, keeps it.
    if (action < 0)
        mIterator.getCreator().clearResumeState();
    resetRemainder();
    mPendingCommand = RcCommandPtr();
    mLookAheadA.reset();
    mLookAheadB.reset();
    // Without a tree the call ends silently. A tree that is present but not processed gives an
    // error and a notice to the listeners.
    if (!mCombination)
        return false;
    if (!mProcessed) {
        errorWithTitle(USPI::eErrorCombinationNotProcessed, "CProcessor::rewind()   ", mCombination.get());
        for (IProcessorListener* listener : mListeners)
            listener->onRewound(false);
        return false;
    }
    // Clears the break requests so that one made earlier does not act after the move. getOperand()
    // still looks from the old position here, so the links cleared are those that were in force
    // before the rewind; running this after mIterator.rewind() could hit others.
    for (PARI::PARAM_ID key : { PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
             PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END }) {
        if (RcOperandPtr link = getOperand(key)) {
            if (PARI::CParameterPtr parameter = link->getParameter()) {
                parameter->setTempInt(0);
                link->notify();
            }
        }
    }
    const bool result = mIterator.rewind(pattern, segment, action, false, arg);
    for (IProcessorListener* listener : mListeners)
        listener->onRewound(result);
    return result;
}

// Outside a group walk this is a plain rewind(). In a group walk that stands on kind 31 or 35, the
// segment and action are ignored and the start of the next group is sought instead.
bool CProcessor::positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (!mCombination)
        return false;
    // Gives -1 for a missing pattern or a type without a value, which matches none of the kinds
    // tested below.
    auto kindAt = [this](std::int32_t index) {
        double kind = -1.0;
        const AElement* p = childOf(mCombination.get(), index);
        return p != nullptr && effectiveValue(p->getProperty(PARI::SEW_PATTERN_TYPE), kind)
            ? static_cast<std::int32_t>(kind)
            : -1;
    };
    const std::int32_t kind = kindAt(pattern);
    if (mGroupWalk && (kind == 31 || kind == 35)) {
        // The next group begins after the one of kind 32, or at the next
        // group start.
        std::int32_t next = pattern + 1;
        const std::int32_t count = mCombination->getChildCount();
        // The test on next - 1 finds the pattern right after a kind 32. With the kinds 35, 7, 32,
        // 5 and pattern 0, next goes 1, 2, 3 and stops at 3, because pattern 2 is of kind 32; the
        // rewind then goes to pattern 3.
        while (next < count && kindAt(next) != 35 && kindAt(next - 1) != 32)
            ++next;
        // No further group exists, for example when the kind 32 is the last pattern. The iterator
        // is left where it stands.
        if (next >= count)
            return false;
        return rewind(next, -1, -1, 0);
    }
    return rewind(pattern, segment, action, 0);
}

void CProcessor::setUserCallback(USPI::IUniversalSewingProcessorUserCB* callback)
{
    ZEL_ASSERT(callback != nullptr);
    mUserCallback = callback;
}

// Without a callback the answer is false, the same as a callback that says no. queryUserOption()
// follows this rule too.
bool CProcessor::securingStitchesLoaded() const
{
    USPI::IUniversalSewingProcessorUserCB* callback = getUserCallback();
    return callback != nullptr && callback->securingStitchesLoaded();
}

bool CProcessor::queryUserOption() const
{
    USPI::IUniversalSewingProcessorUserCB* callback = getUserCallback();
    return callback != nullptr && callback->queryUserOption();
}

// A callback set directly wins over the holder's. The holder is asked anew at each call, so it may
// exchange its callback at run time. The result can be null and has to be checked.
USPI::IUniversalSewingProcessorUserCB* CProcessor::getUserCallback() const
{
    if (mUserCallback != nullptr)
        return mUserCallback;
    return mUserCallbackHolder != nullptr ? mUserCallbackHolder->getItsIUniversalSewingProcessorUserCB() : nullptr;
}

void CProcessor::setUserCallbackHolder(USPI::CUniversalSewingProcessorCB* holder)
{
    ZEL_ASSERT(holder != nullptr);
    mUserCallbackHolder = holder;
}

// --- keys, observers ----------------------------------------------------------------

void CProcessor::acquireControlInputKeys(PARI::CParamIdKeySet& keys)
{
    // Collects the keys from the combination tree, whereas getControlInputKeys() lists the
    // machine's own map. The set is emptied first, so without a tree the caller gets an empty set
    // along with the error.
    keys.clear();
    if (mCombination)
        mCombination->collectControlLinkIds(keys, true);
    else if (mErrorManager != nullptr)
        mErrorManager->doError(USPI::eErrorNotInitialized, "CProcessor::acquireControlInputKeys()");
}

void CProcessor::acquireStateOutputKeys(PARI::CParamIdKeySet& keys)
{
    keys.clear();
    if (mCombination)
        mCombination->collectStateOutputIds(keys, true);
    else if (mErrorManager != nullptr)
        mErrorManager->doError(USPI::eErrorNotInitialized, "CProcessor::acquireStateOutputKeys()");
}

// Needs no combination, since it reads the map filled by rebuildLinks().
void CProcessor::getControlInputKeys(PARI::CParamIdKeySet& keys) const
{
    keys.clear();
    for (const auto& entry : mControlInputs)
        keys.insert(entry.first);
}

void CProcessor::getStateOutputKeys(PARI::CParamIdKeySet& keys) const
{
    keys.clear();
    for (const auto& entry : mStateOutputs)
        keys.insert(entry.first);
}

namespace {
    // Takes out one occurrence at most, and an item that is not in the list is ignored.
    template <class T> void removeFirst(std::vector<T*>& list, T* item)
    {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end())
            list.erase(it);
    }
} // namespace

// Removing first keeps an observer in the list once, so it is not told twice. Adding it again
// moves it to the end of the calling order.
void CProcessor::addControlInputObserver(TObserver* observer)
{
    removeFirst(mControlInputObservers, observer);
    mControlInputObservers.push_back(observer);
}
void CProcessor::addStateOutputObserver(TObserver* observer)
{
    removeFirst(mStateOutputObservers, observer);
    mStateOutputObservers.push_back(observer);
}
// Unlike the observers, listeners are not checked for duplicates: one added twice is told twice
// and has to be removed twice.
void CProcessor::addProcessorListener(IProcessorListener* listener) { mListeners.push_back(listener); }
void CProcessor::removeControlInputObserver(TObserver* observer) { removeFirst(mControlInputObservers, observer); }
void CProcessor::removeStateOutputObserver(TObserver* observer) { removeFirst(mStateOutputObservers, observer); }
void CProcessor::removeProcessorListener(IProcessorListener* listener) { removeFirst(mListeners, listener); }

// --- links ---------------------------------------------------------------------------

RcOperandPtr CProcessor::getOperand(PARI::PARAM_ID key) const
{
    // The cast is needed because the iterator's position is not available from a const method; the
    // lookup below changes nothing.
    CProcessor* self = const_cast<CProcessor*>(this);
    // The position's scope is the element and those above it: the pattern's
    // and segment's links answer for the action being sewn.
    if (AElement* element = elementAt(self->mIterator.getPositionRecord())) {
        if (RcOperandPtr link = element->findControlLink(key))
            return link;
    }
    // Reached when no element is selected or no link for the key was found from it. A key the
    // machine does not know either gives an empty pointer.
    auto it = mControlInputs.find(key);
    return it != mControlInputs.end() ? it->second : RcOperandPtr();
}

// Looks in the machine's map alone and ignores the position, in contrast to
// getStateOutputParameter().
RcOperandPtr CProcessor::getStateOutputOperand(PARI::PARAM_ID key) const
{
    auto it = mStateOutputs.find(key);
    return it != mStateOutputs.end() ? it->second : RcOperandPtr();
}

PARI::CParameterPtr CProcessor::getControlInputParameter(PARI::PARAM_ID key) const
{
    RcOperandPtr link = getOperand(key);
    return link ? link->getParameter() : PARI::CParameterPtr();
}

// Asks exactly one element for its own link: there is no fallback to the machine's map. A missing
// element or link gives an empty parameter.
PARI::CParameterPtr CProcessor::getControlInputParameterAt(
    PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action) const
{
    // Works on a copy of the position, so setting the indexes does not move the iterator.
    CElementPointer at = const_cast<CProcessor*>(this)->mIterator.getPositionRecord();
    AElement* element = at.setIndexes(pattern, segment, action).get();
    RcOperandPtr link = element != nullptr ? element->getControlLink(key) : RcOperandPtr();
    return link ? link->getParameter() : PARI::CParameterPtr();
}

PARI::CParameterPtr CProcessor::getStateOutputParameterAt(
    PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action) const
{
    CElementPointer at = const_cast<CProcessor*>(this)->mIterator.getPositionRecord();
    AElement* element = at.setIndexes(pattern, segment, action).get();
    RcOperandPtr link = element != nullptr ? element->getStateOutput(key) : RcOperandPtr();
    return link ? link->getParameter() : PARI::CParameterPtr();
}

PARI::CParameterPtr CProcessor::getStateOutputParameterChecked(PARI::PARAM_ID key) const
{
    PARI::CParameterPtr parameter = getStateOutputParameter(key);
    // Guards against a link filed under a key other than its parameter's id. An empty parameter is
    // accepted.
    ZEL_ASSERT(!parameter || parameter->getId() == key);
    return parameter;
}

// Bypasses the tree on purpose of the lookup: the result does not depend on where the iterator
// stands, which suits settings such as the combination mode.
PARI::CParameterPtr CProcessor::getControlInputMapParameter(PARI::PARAM_ID key) const
{
    auto it = mControlInputs.find(key);
    return it != mControlInputs.end() && it->second ? it->second->getParameter() : PARI::CParameterPtr();
}

PARI::CParameterPtr CProcessor::getStateOutputParameter(PARI::PARAM_ID key) const
{
    // As for the control links: a pattern's or segment's own state output
    // answers for the element being sewn, so the scope notices of those
    // outputs reach the machine's parameters.
    RcOperandPtr link;
    if (AElement* element = elementAt(const_cast<CProcessor*>(this)->mIterator.getPositionRecord()))
        link = element->findStateOutput(key);
    if (!link)
        link = getStateOutputOperand(key);
    return link ? link->getParameter() : PARI::CParameterPtr();
}

bool CProcessor::getOperandValue(PARI::PARAM_ID key, double& out) const
{
    RcOperandPtr link = getOperand(key);
    return link && effectiveValue(link->getParameter(), out);
}

// Leaves the limits as they were on failure; getFabricFeedXRange() and configureMachineFitter()
// rely on this for their presets.
bool CProcessor::getOperandRange(PARI::PARAM_ID key, double& minValue, double& maxValue) const
{
    RcOperandPtr link = getOperand(key);
    return link && rangeOf(link->getParameter(), minValue, maxValue);
}

// A missing input and one without a value both read as false.
bool CProcessor::controlInputBool(PARI::PARAM_ID key) const
{
    double value = 0.0;
    return effectiveValue(getControlInputMapParameter(key), value) && value != 0.0;
}

bool CProcessor::isCombinationMode() const { return controlInputBool(PARI::SEW_MODE_IS_COMBINATION); }

bool CProcessor::isSnapshotMode() const
{
    double value = 0.0;
    return effectiveValue(getStateOutputParameter(PARI::SEW_SNAPSHOT_MODE), value) && value != 0.0;
}

// With three patterns this gives 2; both an empty tree and no tree give -1.
std::int32_t CProcessor::getLastPatternIndex() const { return mCombination ? mCombination->getChildCount() - 1 : -1; }

// This and the three methods below reach the processor's observers only. The link's own observers
// hear through link->notify(), which callers have to invoke separately.
void CProcessor::notifyControlInputRange(PARI::PARAM_ID key)
{
    tellObservers(mControlInputObservers, &TObserver::onChangeRange, key);
}
void CProcessor::notifyControlInputValue(PARI::PARAM_ID key)
{
    tellObservers(mControlInputObservers, &TObserver::onChangeValue, key);
}
void CProcessor::notifyStateOutputRange(PARI::PARAM_ID key)
{
    tellObservers(mStateOutputObservers, &TObserver::onChangeRange, key);
}
void CProcessor::notifyStateOutputValue(PARI::PARAM_ID key)
{
    tellObservers(mStateOutputObservers, &TObserver::onChangeValue, key);
}

// The two X ranges become new creator limits and reach the outside as a range change of
// SEW_RANGE_SEWABLE. Other watched keys, such as the break inputs, are passed on as value changes.
void CProcessor::onControlLinkChanged(PARI::PARAM_ID key)
{
    if (key == PARI::SEW_RESTRICTED_RANGE_X || key == PARI::SEW_MACHINE_RANGE_X)
        refreshCreatorRange();
    else
        notifyControlInputValue(key);
}

// Shared core of both range setters. False means the range could not be set: no link, another
// value type or a missing limit. An unchanged range still gives true, but without force nothing is
// written and nobody is told. The parameter must not be null; name serves the trace text alone.
bool CProcessor::setControlLinkRangeOn(
    const RcOperandPtr& link, PARI::CParameter* parameter, bool notify, bool update, bool force, const char* name)
{
    if (!link)
        return false;
    PARI::CParameterPtr own = link->getParameter();
    if (!own || own->getValueType() != parameter->getValueType())
        return false;
    // All four limits are checked before anything is written, so a range is not left half set. The
    // trace names the first one missing.
    const char* missing = nullptr;
    if (own->getMinValue() == nullptr)
        missing = " ) ---> pOldVariantMin == 0";
    else if (parameter->getMinValue() == nullptr)
        missing = " ) ---> pNewVariantMin == 0";
    else if (own->getMaxValue() == nullptr)
        missing = " ) ---> pOldVariantMax == 0";
    else if (parameter->getMaxValue() == nullptr)
        missing = " ) ---> pNewVariantMax == 0";
    if (missing != nullptr) {
        traceText(TCSI::eTraceError, std::string(name) + PARI::getParameterName(parameter->getId()) + missing);
        return false;
    }
    const double oldMin = own->getMinValue()->getDouble();
    const double oldMax = own->getMaxValue()->getDouble();
    const double newMin = parameter->getMinValue()->getDouble();
    const double newMax = parameter->getMaxValue()->getDouble();
    // Setting 0 to 10 over 0 to 10 stops here unless force is set, which saves observers a notice
    // without a change.
    if (oldMin != newMin || oldMax != newMax || force) {
        // Written as dynamic limits, which resetControlInputs() can clear again to bring the
        // original range back.
        own->setDynamicMinValue(parameter->getMinValue());
        own->setDynamicMaxValue(parameter->getMaxValue());
        if (update)
            link->notify();
        if (notify)
            notifyControlInputRange(parameter->getId());
    }
    return true;
}

bool CProcessor::setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, bool force)
{
    if (parameter == nullptr)
        return false;
    return setControlLinkRangeOn(
        getOperand(parameter->getId()), parameter, notify, update, force, "CProcessor::setControlLinkRange( ");
}

// Addresses one element instead of the current scope. It needs that element to have the link
// itself, otherwise the result is false.
bool CProcessor::setControlLinkRangeAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
    std::int32_t action, bool notify, bool update, bool force)
{
    if (parameter == nullptr)
        return false;
    CElementPointer at = mIterator.getPositionRecord();
    AElement* element = at.setIndexes(pattern, segment, action).get();
    RcOperandPtr link = element != nullptr ? element->getControlLink(parameter->getId()) : RcOperandPtr();
    return setControlLinkRangeOn(link, parameter, notify, update, force, "CProcessor::setControlLinkRangeAt( ");
}

// Writes the value but tells nobody; the callers do that. They also have to make sure that link
// and parameter are not null.
bool CProcessor::setControlLinkValueOn(const RcOperandPtr& link, PARI::CParameter* parameter, bool force,
    std::int32_t layer, const char* name, const char* newText)
{
    PARI::CParameterPtr own = link->getParameter();
    if (!own || own->getValueType() != parameter->getValueType())
        return false;
    PARI::CVariant* oldValue = own->getValue(PARI::LAYER_TEMP, true);
    PARI::CVariant* newValue = parameter->getValue(PARI::LAYER_TEMP, true);
    // Both values are checked before the write. The trace text tells whether the old or the new
    // parameter had none.
    if (oldValue == nullptr || newValue == nullptr) {
        traceText(TCSI::eTraceError,
            std::string(name) + PARI::getParameterName(parameter->getId())
                + (oldValue == nullptr ? " ) auf dem alten Parameter ist der pOldVariant == 0" : newText));
        return false;
    }
    // Layer numbers other than LAYER_DEFAULT all end in the temp layer below. A default is written
    // without comparing it first.
    if (layer == PARI::LAYER_DEFAULT) {
        own->setDefaultValue(newValue);
        return true;
    }
    if (!own->hasSameValue(parameter) || force)
        own->setTempValue(newValue);
    return true;
}

bool CProcessor::setControlLinkValue(
    PARI::CParameter* parameter, bool notify, bool update, bool force, std::int32_t layer)
{
    if (parameter == nullptr)
        return false;
    const PARI::PARAM_ID key = parameter->getId();
    RcOperandPtr link = getOperand(key);
    if (!link)
        return false;
    // The parameter's value is not read in this branch: each call flips the patterns, so a second
    // call turns them back. The notify, update, force and layer arguments play no part here
    // either.
    if (key == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL) {
        // Mirroring the combination mirrors every pattern but the kind 44.
        for (std::int32_t i = 0; mCombination && i < mCombination->getChildCount(); ++i) {
            AElement* pattern = childOf(mCombination.get(), i);
            double kind = 0.0;
            if (pattern == nullptr
                || (effectiveValue(pattern->getProperty(PARI::SEW_PATTERN_TYPE), kind) && kind == 44.0))
                continue;
            for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_CHANGE_PATTERN_OFFSET_X,
                     PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X }) {
                RcOperandPtr own = pattern->getControlLink(id);
                PARI::CParameterPtr p = own ? own->getParameter() : PARI::CParameterPtr();
                double value = 0.0;
                if (!effectiveValue(p, value))
                    continue;
                // A mirror flag of 0 becomes true, and an offset of 12 becomes -12, so the shift
                // follows the mirrored shape. The cast drops a fraction: 2.5 becomes -2.
                if (id == PARI::SEW_PATTERN_MIRROR_HORIZONTAL)
                    p->setTempBool(value == 0.0);
                else
                    p->setTempInt(-static_cast<std::int32_t>(value));
                own->notify();
            }
        }
        notifyControlInputValue(PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
        return true;
    }
    PARI::CParameterPtr own = link->getParameter();
    // Has to be worked out before the write, because afterwards the two parameters hold the same
    // value and the change could no longer be seen.
    const bool changed = own && (!own->hasSameValue(parameter) || force || layer == PARI::LAYER_DEFAULT);
    if (!setControlLinkValueOn(link, parameter, force, layer, "CProcessor::setControlLinkValue( ",
            " ) auf dem neuen Parameter ist der pNewVariant == 0"))
        return false;
    if (changed) {
        if (update)
            link->notify();
        if (notify)
            notifyControlInputValue(key);
    }
    return true;
}

// Sets the value at one element. A change is told through the link, if update is set, and not to
// the processor's control input observers.
bool CProcessor::setControlLinkValueAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
    std::int32_t action, bool, bool update, bool force, std::int32_t layer)
{
    if (parameter == nullptr)
        return false;
    CElementPointer at = mIterator.getPositionRecord();
    AElement* element = at.setIndexes(pattern, segment, action).get();
    RcOperandPtr link = element != nullptr ? element->getControlLink(parameter->getId()) : RcOperandPtr();
    if (!link)
        return false;
    PARI::CParameterPtr own = link->getParameter();
    const bool changed = own && (!own->hasSameValue(parameter) || force || layer == PARI::LAYER_DEFAULT);
    if (!setControlLinkValueOn(link, parameter, force, layer, "CProcessor::setControlLinkValueAt( ",
            " ) auf dem alten Parameter ist der pNewVariant == 0"))
        return false;
    if (changed && update)
        link->notify();
    return true;
}

bool CProcessor::setStateOutputRange(PARI::CParameter* parameter, bool notify, bool update)
{
    if (parameter == nullptr)
        return false;
    // Looks in the machine's map, so an output owned by a pattern or segment is not touched.
    RcOperandPtr link = getStateOutputOperand(parameter->getId());
    PARI::CParameterPtr own = link ? link->getParameter() : PARI::CParameterPtr();
    if (!own || own->getValueType() != parameter->getValueType())
        return false;
    // Either limit may be missing and then keeps its old setting, whereas a control link range
    // needs both.
    if (parameter->getMinValue() != nullptr)
        own->setDynamicMinValue(parameter->getMinValue());
    if (parameter->getMaxValue() != nullptr)
        own->setDynamicMaxValue(parameter->getMaxValue());
    // The effective value is written again once the new limits are in place. This also puts a
    // value that came from a lower layer into the temp layer.
    if (PARI::CVariant* value = own->getValue(PARI::LAYER_TEMP, true))
        own->setTempValue(value);
    if (update)
        link->notify();
    if (notify)
        notifyStateOutputRange(parameter->getId());
    return true;
}

bool CProcessor::setStateOutputValue(PARI::CParameter* parameter, bool notify, bool update)
{
    if (parameter == nullptr)
        return false;
    RcOperandPtr link = getStateOutputOperand(parameter->getId());
    PARI::CParameterPtr own = link ? link->getParameter() : PARI::CParameterPtr();
    if (!own || own->getValueType() != parameter->getValueType())
        return false;
    PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    ZEL_ASSERT(value != nullptr && own->getValue(PARI::LAYER_TEMP, true) != nullptr);
    // An equal value is not written again, but the notices below go out all the same, so observers
    // must cope with a notice that brings no change.
    if (value != nullptr && !own->hasSameValue(parameter))
        own->setTempValue(value);
    if (update)
        link->notify();
    if (notify)
        notifyStateOutputValue(parameter->getId());
    return true;
}

// Drops the temp and user values and the dynamic limits, so each input falls back to its default
// and its original range.
void CProcessor::resetControlInputs()
{
    for (auto& entry : mControlInputs) {
        if (PARI::CParameterPtr p = entry.second ? entry.second->getParameter() : PARI::CParameterPtr()) {
            p->clearLayer(PARI::LAYER_TEMP);
            p->clearLayer(PARI::LAYER_USER);
            p->clearDynamicMaxValue();
            p->clearDynamicMinValue();
        }
        // Before process() has succeeded the inputs are cleared silently.
        if (mProcessed)
            notifyControlInputValue(entry.first);
    }
}

// Does for the machine's state outputs what resetControlInputs() does for its inputs. Outputs
// owned by tree elements are not reached.
void CProcessor::resetStateOutputs()
{
    for (auto& entry : mStateOutputs) {
        if (PARI::CParameterPtr p = entry.second ? entry.second->getParameter() : PARI::CParameterPtr()) {
            p->clearLayer(PARI::LAYER_TEMP);
            p->clearLayer(PARI::LAYER_USER);
            p->clearDynamicMaxValue();
            p->clearDynamicMinValue();
        }
        if (mProcessed)
            notifyStateOutputValue(entry.first);
    }
}

void CProcessor::getMachineRanges(
    double& min196, double& max196, double& min339, double& max339, double& min294, double& max294) const
{
    // Only the X pair is preset here. The FFX and Y pairs keep the caller's values where the
    // machine gives no range, so they have to be filled before the call.
    min196 = kNoRangeMin;
    max196 = kNoRangeMax;
    rangeOf(getControlInputParameter(PARI::SEW_MACHINE_RANGE_X), min196, max196);
    rangeOf(getControlInputParameter(PARI::SEW_MACHINE_RANGE_FFX), min339, max339);
    rangeOf(getControlInputParameter(PARI::SEW_MACHINE_RANGE_Y), min294, max294);
}

bool CProcessor::setMachineRanges(
    double min196, double max196, double min339, double max339, double min294, double max294)
{
    bool result = false;
    const std::pair<PARI::PARAM_ID, std::pair<double, double>> ranges[]
        = { { PARI::SEW_MACHINE_RANGE_X, { min196, max196 } }, { PARI::SEW_MACHINE_RANGE_FFX, { min339, max339 } },
              { PARI::SEW_MACHINE_RANGE_Y, { min294, max294 } } };
    for (const auto& range : ranges) {
        // A short-lived parameter carries the limits. Its value 0.0f fixes the float type, which
        // setControlLinkRangeOn() compares with the link's own type before accepting the range.
        PARI::CParameterPtr p(new PARI::CParameter(range.first, new PARI::CVariant(0.0f),
            new PARI::CVariant(static_cast<float>(range.second.first)),
            new PARI::CVariant(static_cast<float>(range.second.second))));
        result = setControlLinkRange(p.get(), true, true, false);
    }
    return result;
}

// --- creator support ------------------------------------------------------------------

void CProcessor::saveIterator()
{
    // The first call allocates the copy and later calls overwrite it, so just the latest state can
    // be restored.
    if (mSavedIterator)
        *mSavedIterator = mIterator;
    else
        mSavedIterator = std::make_unique<CCommandIterator>(mIterator);
}

void CProcessor::saveIteratorSecond()
{
    // A slot of its own, so this save does not overwrite the one made by saveIterator().
    if (mSavedIteratorSecond)
        *mSavedIteratorSecond = mIterator;
    else
        mSavedIteratorSecond = std::make_unique<CCommandIterator>(mIterator);
}

// Intersects the machine's range with the restricted one: -4.5 to 4.5 and -2 to 6 give -2 to 4.5.
// A range that is missing counts as open. The limits are rounded to float, the type the published
// variants use. Ranges that do not overlap give a minX above maxX, which is passed on as it is.
void CProcessor::getFabricFeedXRange(double& minX, double& maxX) const
{
    double min196 = kNoRangeMin, max196 = kNoRangeMax, min162 = kNoRangeMin, max162 = kNoRangeMax;
    getOperandRange(PARI::SEW_MACHINE_RANGE_X, min196, max196);
    getOperandRange(PARI::SEW_RESTRICTED_RANGE_X, min162, max162);
    minX = static_cast<float>(std::max(min196, min162));
    maxX = static_cast<float>(std::min(max196, max162));
}

// Brings the sewable range output and the creators to the current limits. It runs in process() and
// again whenever one of the two watched X ranges changes.
void CProcessor::refreshCreatorRange()
{
    double minX = 0.0, maxX = 0.0;
    getFabricFeedXRange(minX, maxX);
    if (RcOperandPtr output = getStateOutputOperand(PARI::SEW_RANGE_SEWABLE)) {
        if (PARI::CParameterPtr p = output->getParameter()) {
            PARI::CParameterPtr range(new PARI::CParameter(PARI::SEW_RANGE_SEWABLE, new PARI::CVariant(0.0f),
                new PARI::CVariant(static_cast<float>(minX)), new PARI::CVariant(static_cast<float>(maxX))));
            setStateOutputRange(range.get(), true, true);
        }
    }
    mIterator.getCreator().setFabricFeedXRange(minX, maxX);
    // Each iterator copy has a creator of its own. Without this a look-ahead would go on with the
    // old limits while the main iterator uses the new ones.
    for (CCommandIterator* copy : { mLookAheadA.get(), mLookAheadB.get(), mSavedIterator.get() }) {
        if (copy != nullptr)
            copy->getCreator().setFabricFeedXRange(minX, maxX);
    }
}

// Sets an index output together with its maximum and tells link and observers once, after both are
// in place. An output the machine does not have is skipped.
void CProcessor::publishStateOutputInt(PARI::PARAM_ID key, std::int32_t value, std::int32_t maximum)
{
    RcOperandPtr link = getStateOutputOperand(key);
    PARI::CParameterPtr p = link ? link->getParameter() : PARI::CParameterPtr();
    if (!p)
        return;
    PARI::CVariant* max = p->getMaxValue();
    // Only a value in the temp layer counts as already published. A default that happens to equal
    // the new value must not suppress the first notice.
    PARI::CVariant* temp = p->hasLayerValue(PARI::LAYER_TEMP) ? p->getValue(PARI::LAYER_TEMP, false) : nullptr;
    if (max != nullptr && max->getInt() == maximum && temp != nullptr && temp->getInt() == value)
        return;
    // The maximum goes first. On the way from maximum 2 to index 4 of 5, the index would otherwise
    // stand above its own limit for a moment.
    p->setDynamicMaxValue(new PARI::CVariant(maximum));
    p->setTempInt(value);
    link->notify();
    notifyStateOutputValue(key);
}

void CProcessor::publishPosition()
{
    CElementPointer& position = mIterator.getPositionRecord();
    const bool points = elementAt(position) != nullptr;
    // A maximum is the child count less one, so a pattern with three segments gives 2 for the
    // segment index. Where nothing is selected it stays -1.
    std::int32_t maxPattern = -1, maxSegment = -1, maxAction = -1;
    if (points) {
        maxPattern = position.getCombination()->getChildCount() - 1;
        if (AElement* p = patternAt(position))
            maxSegment = p->getChildCount() - 1;
        if (AElement* s = segmentAt(position))
            maxAction = s->getChildCount() - 1;
    }
    // There is a single combination, so its highest index is 0, or -1 while the position points
    // nowhere.
    publishStateOutputInt(PARI::SEW_ELEMENT_COMBINATION_INDEX, position.getCombinationNumber(), points ? 0 : -1);
    publishStateOutputInt(PARI::SEW_ELEMENT_PATTERN_INDEX, position.getPatternNumber(), maxPattern);
    publishStateOutputInt(PARI::SEW_ELEMENT_SEGMENT_INDEX, position.getSegmentNumber(), maxSegment);
    publishStateOutputInt(PARI::SEW_ELEMENT_ACTION_INDEX, position.getActionNumber(), maxAction);
}

// Tells observers which keys leave, enter or change when the position moves. The iterator must
// already stand at the new position, because the final publishPosition() reads it from there and
// not from the argument.
void CProcessor::notifyScopeChange(const CElementPointer& oldPosition, const CElementPointer& newPosition)
{
    if (!mNotificationsOn || oldPosition == newPosition)
        return;
    AElement* oldElement = elementAt(oldPosition);
    AElement* newElement = elementAt(newPosition);
    if (oldElement == nullptr && newElement == nullptr)
        return;
    // Moving from one action to the next within a segment gives two chains that share segment,
    // pattern and combination. Those are stripped below, which leaves the two actions, so links of
    // the shared elements cause no notice.
    std::vector<AElement*> oldChain, newChain;
    collectChain(oldPosition, oldChain);
    collectChain(newPosition, newChain);
    // Below the common ancestor only.
    while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
        oldChain.pop_back();
        newChain.pop_back();
    }
    PARI::CParamIdKeySet oldControl, newControl, oldState, newState;
    for (AElement* e : oldChain) {
        e->collectControlLinkIds(oldControl, false);
        e->collectStateOutputIds(oldState, false);
    }
    for (AElement* e : newChain) {
        e->collectControlLinkIds(newControl, false);
        e->collectStateOutputIds(newState, false);
    }
    // With the old keys A, B and the new keys B, C, the common set is B, left becomes A and
    // entered becomes C.
    PARI::CParamIdKeySet commonControl, commonState, left, entered;
    oldControl.getIntersection(newControl, commonControl);
    oldState.getIntersection(newState, commonState);
    std::vector<PARI::PARAM_ID> ids;
    if (oldElement != nullptr && newElement != nullptr) {
        // A common key is told only when its value differs between the scopes.
        using TLinkGetter = RcOperandPtr (AElement::*)(PARI::PARAM_ID) const;
        // The getter passed in decides between control links and state outputs, so both kinds
        // share this comparison.
        auto tellChanged
            = [&](const PARI::CParamIdKeySet& common, TLinkGetter linkOf, const std::vector<TObserver*>& observers) {
                  ids.clear();
                  common.toVector(ids);
                  for (PARI::PARAM_ID id : ids) {
                      // The chains start at the lowest element, so the nearest link is the one
                      // found, as for a lookup from that position.
                      auto find = [id, linkOf](const std::vector<AElement*>& chain) {
                          for (AElement* e : chain) {
                              if (RcOperandPtr l = (e->*linkOf)(id))
                                  return l;
                          }
                          return RcOperandPtr();
                      };
                      RcOperandPtr a = find(oldChain), b = find(newChain);
                      ZEL_ASSERT(a && b);
                      PARI::CParameterPtr pa = a ? a->getParameter() : PARI::CParameterPtr();
                      PARI::CParameterPtr pb = b ? b->getParameter() : PARI::CParameterPtr();
                      PARI::CVariant* va = pa ? pa->getValue(PARI::LAYER_TEMP, true) : nullptr;
                      PARI::CVariant* vb = pb ? pb->getValue(PARI::LAYER_TEMP, true) : nullptr;
                      // A missing value on either side counts as a change.
                      if (va == nullptr || vb == nullptr || !PARI::CVariant::equals(va, vb))
                          tellObservers(observers, &TObserver::onChangeScope, id);
                  }
              };
        tellChanged(commonControl, &AElement::getControlLink, mControlInputObservers);
        tellChanged(commonState, &AElement::getStateOutput, mStateOutputObservers);
    }
    ids.clear();
    oldControl.getDifference(commonControl, left);
    left.toVector(ids);
    // A key the machine also has does not go out of scope: lookups now fall back to the machine's
    // link, so observers are told of a changed scope instead of an exit.
    for (PARI::PARAM_ID id : ids) {
        if (mControlInputs.count(id) == 0)
            tellObservers(mControlInputObservers, &TObserver::onExitScope, id);
        else
            tellObservers(mControlInputObservers, &TObserver::onChangeScope, id);
    }
    ids.clear();
    oldState.getDifference(commonState, left);
    left.toVector(ids);
    for (PARI::PARAM_ID id : ids)
        tellObservers(mStateOutputObservers, &TObserver::onExitScope, id);
    ids.clear();
    newControl.getDifference(commonControl, entered);
    entered.toVector(ids);
    for (PARI::PARAM_ID id : ids)
        tellObservers(mControlInputObservers, &TObserver::onEnterScope, id);
    ids.clear();
    newState.getDifference(commonState, entered);
    entered.toVector(ids);
    for (PARI::PARAM_ID id : ids)
        tellObservers(mStateOutputObservers, &TObserver::onEnterScope, id);
    // Comes last, so the scope notices have gone out by the time observers see the new indexes.
    publishPosition();
}

void CProcessor::forEachElement(const std::function<void(AElement*)>& visit)
{
    // Walks with a position of its own, so the iterator stays where it is. The first step() brings
    // it to the first element, and the walk ends when getElement() returns nothing.
    CElementPointer walk(mCombination.get(), false);
    walk.step();
    for (RcElementPtr e = walk.getElement(); e; e = walk.getElement()) {
        visit(e.get());
        walk.step();
    }
}

// --- parameter layers ---------------------------------------------------------------------

void CProcessor::clearLayerOf(AElement* element, std::int32_t layer, std::int32_t key)
{
    // Null is accepted so that callers can pass the result of childOf() unchecked.
    if (element == nullptr)
        return;
    // The element reports here which keys it cleared, and notices go out for just those.
    PARI::CRwParamSet cleared;
    element->clearParameterLayer(layer, cleared, key);
    cleared.begin();
    while (cleared.hasMore()) {
        const PARI::PARAM_ID id = cleared.getNextId();
        // A key is first taken as a control link of this element and, failing that, as a state
        // output. Input observers are told for a processed tree only, output observers in either
        // case.
        if (RcOperandPtr link = element->getControlLink(id)) {
            link->notify();
            if (mProcessed)
                notifyControlInputValue(id);
        } else if (RcOperandPtr state = element->getStateOutput(id)) {
            state->notify();
            notifyStateOutputValue(id);
        }
    }
}

bool CProcessor::clearParameterLayer(
    std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t layer, std::int32_t key)
{
    // Pattern -1 stands for the whole tree, whatever the segment index says. An unprocessed tree
    // skips this block and ends in the error below.
    if (patternIndex == -1 && mProcessed) {
        if (!mCombination) {
            traceText(TCSI::eTraceWarning, "USP::CProcessor::clearParameterLayer()  myCombination is invalid!!!!!");
        } else {
            forEachElement([&](AElement* e) { clearLayerOf(e, layer, key); });
            // The machine's scales and offset follow the cleared values.
            mCombination->checkProcessedTree(true, false);
        }
        if (PARI::CParameterPtr p = getControlInputParameter(PARI::SEW_RESTRICTED_RANGE_X)) {
            ZEL_ASSERT(p->getId() == PARI::SEW_RESTRICTED_RANGE_X);
            setControlLinkRange(p.get(), true, true, false);
        }
        // The machine's own inputs below are cleared for the whole tree too.
    }
    if (!mProcessed) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorCombinationNotProcessed, "CProcessor::clearParameterLayer()");
        return false;
    }
    // These two inputs are cleared whatever pattern is named. A key of 0 or more limits the
    // clearing to that input, while a negative key clears both.
    for (PARI::PARAM_ID id : { PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PRESSER_FOOT_PRESSURE }) {
        if (key >= 0 && key != id)
            continue;
        if (RcOperandPtr link = getOperand(id)) {
            if (PARI::CParameterPtr p = link->getParameter())
                p->clearLayer(layer);
            link->notify();
            notifyControlInputValue(id);
        }
    }
    if (isCombinationMode())
        clearLayerOf(mCombination.get(), layer, key);
    AElement* pattern = childOf(mCombination.get(), patternIndex);
    clearLayerOf(pattern, layer, key);
    if (pattern != nullptr) {
        // A negative segment index takes all segments of the pattern. Actions are not visited on
        // this path, unlike in the walk over the whole tree.
        if (segmentIndex < 0) {
            for (std::int32_t i = 0; i < pattern->getChildCount(); ++i)
                clearLayerOf(childOf(pattern, i), layer, key);
        } else {
            clearLayerOf(childOf(pattern, segmentIndex), layer, key);
        }
    }
    return true;
}

bool CProcessor::saveParameterLayerTempToUser()
{
    if (!mCombination) {
        traceText(TCSI::eTraceWarning, "USP::CProcessor::saveParameterLayerTempToUser()   myCombination.isNull()");
        return false;
    }
    forEachElement([](AElement* e) { e->saveParameterLayerTempToUser(); });
    if (PARI::CParameterPtr p = getStateOutputParameter(PARI::SEW_PATTERN_HAS_USER_SETTINGS)) {
        // Works on a clone because setStateOutputValue() compares the new parameter with the
        // stored one. If p is the stored one, changing it here would leave no difference to find.
        PARI::CParameterPtr copy(p->clone());
        // Asked after the walk, so the answer already includes the values just moved to the user
        // layer.
        copy->setTempBool(mCombination->hasUserSettings());
        setStateOutputValue(copy.get(), true, true);
    }
    return true;
}

// --- notifier adapter ------------------------------------------------------------------------

void CProcessor::CParameterNotifierAdapter::forwardParameterKey(PARI::PARAM_ID key)
{
    // Without a callback the key is dropped silently.
    if (USPI::IUniversalSewingProcessorUserCB* callback = mProcessor->getUserCallback())
        callback->forwardParameterKey(key);
}

// Reports success whatever the position is; the three indexes carry the answer.
bool CProcessor::CParameterNotifierAdapter::getCurrentPosition(
    std::int32_t& pattern, std::int32_t& segment, std::int32_t& action)
{
    mProcessor->mIterator.getPosition(pattern, segment, action);
    return true;
}

void CProcessor::CParameterNotifierAdapter::forwardSecondParameterKey(PARI::PARAM_ID key)
{
    if (USPI::IUniversalSewingProcessorUserCB* callback = mProcessor->getUserCallback())
        callback->forwardSecondParameterKey(key);
}

bool CProcessor::CParameterNotifierAdapter::setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update,
    std::int32_t pattern, std::int32_t segment, std::int32_t action, bool force)
{
    // All three indexes negative means the scope of the current position. One index of 0 or more
    // is enough to address an element: 2, -1, -1 goes to setControlLinkRangeAt(), not to the
    // current scope.
    if (pattern < 0 && segment < 0 && action < 0)
        return mProcessor->setControlLinkRange(parameter, notify, update, force);
    return mProcessor->setControlLinkRangeAt(parameter, pattern, segment, action, notify, update, force);
}

bool CProcessor::CParameterNotifierAdapter::setControlLinkValue(PARI::CParameter* parameter, bool notify, bool update,
    std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t layer, bool force)
{
    // Chooses between current scope and a given element by the same rule as setControlLinkRange()
    // above.
    if (pattern < 0 && segment < 0 && action < 0)
        return mProcessor->setControlLinkValue(parameter, notify, update, force, layer);
    return mProcessor->setControlLinkValueAt(parameter, pattern, segment, action, notify, update, force, layer);
}

bool CProcessor::CParameterNotifierAdapter::setStateOutputRange(PARI::CParameter* parameter, bool notify, bool update,
    std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    // State outputs are set in the machine's map and cannot be addressed by element, so the
    // indexes have to be negative and are not passed on.
    ZEL_ASSERT(pattern < 0 && segment < 0 && action < 0);
    return mProcessor->setStateOutputRange(parameter, notify, update);
}

bool CProcessor::CParameterNotifierAdapter::setStateOutputValue(PARI::CParameter* parameter, bool notify, bool update,
    std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    // The same holds for values: the indexes take no part in the call below.
    ZEL_ASSERT(pattern < 0 && segment < 0 && action < 0);
    return mProcessor->setStateOutputValue(parameter, notify, update);
}

void CProcessor::CParameterNotifierAdapter::notifyStateOutputValue(PARI::PARAM_ID key)
{
    mProcessor->notifyStateOutputValue(key);
}

} // namespace USP

/*
 * Takes combinations, trees of patterns, segments and actions, from a reader, a message or the
 * host, fits them to the machine and hands them to the processor for sewing. A new tree passes
 * through setNewCombination, which adjusts start positions, elongation and sideway motion, and
 * then through reselectCombination, which clears the processor and activates the tree while the
 * host is kept informed. Two suppliers, one for single and one for combination mode, hold the
 * trees; mCurrentSupplier points to the one in use. Securing and connecting stitches come from the
 * "Utility" device by blocking requests: a request is started, the calling thread waits on
 * mSignal, and the device callbacks store the answer and signal. Those callbacks must therefore
 * arrive on another thread than the one that waits.
 */
#include "usp/usp/cusp2003stitchmanager.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMOSFactory.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogwalker.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevice.h"
#include "frame/mmu/crcptr.h"
#include "persistence/plai/iinstanceupdateoperator.h"
#include "persistence/plai/ipersistencemgr.h"
#include "persistence/plai/istoragehandler.h"
#include "persistence/plai/ireceivedatacb.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aelement.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/ielementtreepacker.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iswcparts.h"
#include "usp/usp/iuspmanager.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/cuniversalsewingprocessorcb.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"
#include "usp/uspi/usperrors.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace USP {

namespace {

    constexpr const char* kUtility = "Utility";

    // The manager's own contracts are reported under its source name and
    // the line each one has always had.
    void check(bool kept, std::int32_t line)
    {
        // This only reports. Code that cannot go on with a broken contract tests the condition
        // again itself, as setNewCombination does for a null tree.
        if (!kept)
            TCSI::assertFailed("cusp2003stitchmanager", line);
    }

    // A timed scope of the activation steps on the processor's area.
    class CTimer {
    public:
        explicit CTimer(const char* text)
            : mTrace(getTraceArea(), TCSI::eTraceInfo, TCSI::eKindOut, text)
        {
        }

    private:
        TCSI::CTimeTrace mTrace;
    };

    // Reads the parameter's value as seen from the temporary layer, and treats a variant of type 0
    // like a missing one. The pointer is borrowed from the parameter, so the caller has to keep
    // the parameter alive while reading it.
    const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->getType() != 0 ? value : nullptr;
    }

    std::string titleOf(const AElement* element)
    {
        std::string title;
        if (element != nullptr)
            element->getTitle(title);
        return title;
    }

    PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    // The action at the index of a segment; null outside.
    AElement* actionAt(const RcElementPtr& segment, std::int32_t index)
    {
        // The index is tested before the lookup, so the -1 that "child count minus one" gives for
        // an empty segment ends as null. The raw pointer is borrowed from the tree and is good
        // only while the segment keeps that child.
        return segment && index >= 0 ? segment->getChildByNumber(index).get() : nullptr;
    }

    // The pattern's first stitch into the X range; the last action of its
    // last segment pays for the move.
    void bringFirstStitchIntoRange(const RcElementPtr& pattern, double minX, double maxX)
    {
        // Works on the first action of the first segment and the last action of the last one. A
        // pattern whose first segment has no action is left as it is. minX must not exceed maxX,
        // which std::clamp requires.
        const RcElementPtr first = pattern->getChildByNumber(0);
        const RcElementPtr last = pattern->getChildByNumber(pattern->getChildCount() - 1);
        AElement* firstAction = actionAt(first, 0);
        AElement* lastAction = actionAt(last, last ? last->getChildCount() - 1 : -1);
        if (firstAction == nullptr)
            return;
        const double x = firstAction->getX();
        const double limited = std::clamp(x, minX, maxX);
        if (limited != x && lastAction != nullptr) {
            firstAction->setX(static_cast<float>(limited));
            lastAction->setX(static_cast<float>(lastAction->getX() - (x - limited)));
        }
    }

} // namespace

// The helpers of the root are fetched before the suppliers are made, because the factory passes
// them on. The suppliers also receive this manager while it is still being constructed, so they
// can rely only on the members set up to that point. Work starts in single mode.
CUsp2003StitchManager::CUsp2003StitchManager(
    USPI::CUniversalSewingProcessorCB* callback, IUspManager* root, std::int32_t, ISwcPartFactory& parts)
    : mSignal(OMOSFactory::instance()->createEventFlag())
    , mCallback(callback)
    , mRoot(root)
    , mParts(parts)
{
    if (root != nullptr) {
        mElementFactory = root->getElementFactory();
        mEditor = root->getElementTreeEditor();
        mPacker = root->getElementTreePacker();
        mErrorManager = root->getErrorManager();
        mProcessor = root->getProcessor();
    }
    mSingleModeSupplier.reset(parts.createCombinationSupplier(false, this, mProcessor, mEditor, mPacker));
    check(mSingleModeSupplier != nullptr, 148);
    mCombiModeSupplier.reset(parts.createCombinationSupplier(true, this, mProcessor, mEditor, mPacker));
    check(mCombiModeSupplier != nullptr, 151);
    mCurrentSupplier = mSingleModeSupplier.get();
    mHelper.reset(parts.createStitchManagerHelper(this));
    mDesignExp.reset(parts.createExpGenerator());
    mPlainExp.reset(parts.createExpGenerator());
}

// mCurrentSupplier owns nothing; it points into one of the two suppliers and is cleared before
// they go. The entry reader is reference counted, so the manager gives back the reference it took
// when the reader arrived.
CUsp2003StitchManager::~CUsp2003StitchManager()
{
    mHelper.reset();
    mDesignExp.reset();
    mPlainExp.reset();
    mCurrentSupplier = nullptr;
    mSingleModeSupplier.reset();
    mCombiModeSupplier.reset();
    for (RcElementPtr& element : mSecuring)
        element.reset();
    if (mEntryReader != nullptr)
        mEntryReader->release();
    mEntryReader = nullptr;
    mCatalogRoot.reset();
}

// Null when there is no callback object or no host registered with it. Callers in this class test
// for that and skip their notification or give up.
USPI::IUniversalSewingProcessorUserCB* CUsp2003StitchManager::userCallback() const
{
    return mCallback != nullptr ? mCallback->getItsIUniversalSewingProcessorUserCB() : nullptr;
}

// --- activation ---------------------------------------------------------------------------

bool CUsp2003StitchManager::activateCombination(RcElementPtr combination, std::int32_t arg)
{
    // The timer strings are labels for the trace and need not match the calls below. The inner
    // braces end each step's timer right after that step, so the times do not run into each other.
    const CTimer timer("USP::CUsp2003StitchManager::activateCombination()");
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    bool result = false;
    // A tree with patterns is prepared, set and processed; a null or empty one takes the other
    // branch, which tells the host that the combination is gone and still passes it on, so that
    // the processor does not keep the previous tree.
    if (combination && combination->getChildCount() > 0) {
        if (user != nullptr) {
            const CTimer step(
                "itsCUniversalSewingProcessorCB->getItsIUniversalSewingProcessorUserCB()->prepareForNewCombination()");
            user->prepareForNewCombination();
        }
        bool first = true;
        {
            const CTimer step("retval &= doPreProcess(apCombination)");
            std::unique_ptr<ISwcConnectingStitchEditor> connecting(
                mParts.createConnectingStitchEditor(mCurrentSupplier, this, mRoot));
            // The factory may hand out no connecting stitch editor; the preparation then counts as
            // successful.
            first = connecting == nullptr || connecting->preProcess(combination);
        }
        bool second = false;
        {
            const CTimer step("retval &= itsIProcessor->getProcessor()->setCombination( apCombination )");
            // Runs even when the preparation failed, so the processor has received the new tree in
            // either case. Processing needs both steps to succeed.
            second = mProcessor->setCombination(combination);
        }
        result = first && second;
        if (result) {
            mProcessor->process(arg);
            if (user != nullptr)
                user->combinationProcessed();
        }
        if (user != nullptr) {
            {
                const CTimer step(
                    "retval = "
                    "itsCUniversalSewingProcessorCB->getItsIUniversalSewingProcessorUserCB()->initCombination()");
                // From here on the host's answer is the result and takes the place of the one from
                // the steps above. Without a host the result is false, even if the tree was set
                // and processed.
                result = user->initCombination();
            }
            if (result)
                user->combinationInitialized();
        } else {
            result = false;
        }
    } else {
        if (user != nullptr)
            user->combinationRemoved();
        result = mProcessor->setCombination(combination);
    }
    if (user != nullptr) {
        // The outcome is reported two times in a row, so a receiver has to cope with the
        // repetition.
        for (int i = 0; i < 2; ++i) {
            if (result)
                user->combinationChanged();
            else
                user->combinationChangeFailed();
        }
    }
    return result;
}

void CUsp2003StitchManager::publish(PARI::CParameterPtr parameter)
{
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->notifyParameter(std::move(parameter));
}

// A null tree counts as nothing to do and returns true without any notification. Otherwise the id
// and number are published whatever the activation returned, so the host's display follows the
// tree that was asked for.
bool CUsp2003StitchManager::selectCombination(RcElementPtr combination, bool flag)
{
    const CTimer timer("USP::CUsp2003StitchManager::selectCombination()");
    if (!combination)
        return true;
    const bool result = activateCombination(combination, flag ? 1 : 0);
    publish(intParameter(PARI::SEW_COMBINATION_ID, combination->getObjectId()));
    // The host gets a clone, not the parameter that belongs to the tree. For a tree without a
    // number an empty parameter is sent, so that the number of the previous combination does not
    // stay on display.
    if (PARI::CParameterPtr number = combination->getProperty(PARI::SEW_COMBINATION_NUMBER))
        publish(PARI::CParameterPtr(number->clone()));
    else
        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER)));
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->combinationSelected(false);
    return result;
}

void CUsp2003StitchManager::deselectCombination(std::int32_t arg)
{
    const CTimer timer("USP::CUsp2003StitchManager::deselectCombination()");
    // Nothing is reset and the host hears nothing unless a processed combination is there, so a
    // second call in a row does no harm.
    if (!mProcessor->isProcessed())
        return;
    // The position is taken off the tree before the host is told and before the processor is
    // reset.
    mProcessor->rewind(-1, -1, -1, 0);
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->combinationRemoved();
    mProcessor->reset(arg);
}

// The old tree is cleared first, then the new one is activated. With a null tree only the clearing
// happens and the result is true, since selectCombination accepts null.
bool CUsp2003StitchManager::reselectCombination(RcElementPtr combination, bool flag)
{
    deselectCombination(flag ? 1 : 0);
    return selectCombination(std::move(combination), flag);
}

// The entry for trees that still have to be fitted. The pattern index says from which pattern on
// the start positions are fitted, -1 meaning the whole tree; flag goes on to the elongation step
// and to the processor. Without a callback or a tree the call fails, but the pattern index has
// been remembered by then.
bool CUsp2003StitchManager::setNewCombination(
    RcElementPtr combination, USPI::IUniversalSewingProcessorUserCB* callback, std::int32_t pattern, bool flag)
{
    mCurrentPatternIndex = pattern;
    if (callback == nullptr)
        return false;
    check(static_cast<bool>(combination), 1640);
    if (!combination)
        return false;
    // Id 0 outside combination mode is worth a warning only, and loading goes on.
    if (combination->getObjectId() == 0 && !mProcessor->isCombinationMode() && mErrorManager != nullptr) {
        mErrorManager->doWarning(USPI::eWarningInvalidData,
            ("\r\n <<<  ElementTreePacker ID=\"0\"  --> this is the ObjectId.\r\nIf this combination should be "
             "selected via a collection it must have the same ObjectId as in the collection >>>\r\n"
                + titleOf(combination.get()))
                .c_str());
    }
    // Of the two elongation steps only one runs; the one that does not run
    // does not stop the chain.
    const bool fitted = combination->checkProcessed() && fitPatternStartPositions(combination, pattern)
        && (runsIntegerElongation() || applyElongationAndDensity(combination, pattern, flag))
        && applyElongation(combination) && preparePatterns(combination, pattern) && applySidewayMotion(combination);
    return fitted && reselectCombination(combination, flag);
}

// Holding the previous tree here keeps it alive while the supplier replaces it, so there is
// something to go back to when the load or the fitting fails.
bool CUsp2003StitchManager::loadCombination(TReader* reader, USPI::IUniversalSewingProcessorUserCB* callback)
{
    const RcElementPtr kept = mCurrentSupplier != nullptr ? mCurrentSupplier->getCombination() : RcElementPtr();
    const bool loaded = loadOver(reader, callback);
    if (!loaded)
        restoreCombination(kept);
    return loaded;
}

bool CUsp2003StitchManager::loadOver(TReader* reader, USPI::IUniversalSewingProcessorUserCB* callback)
{
    // The supplier keeps the loaded tree as its current one, which is why title and id can be read
    // back from it below. The same rule text opens and closes the trace block, for success and for
    // failure.
    RcElementPtr combination = mCurrentSupplier != nullptr ? mCurrentSupplier->loadCombination(reader) : RcElementPtr();
    const char* rule = combination ? " USD loaded  ==============================================  USD loaded"
                                   : " USD isNull  ==============================================  USD isNull";
    traceText(combination ? TCSI::eTraceInfo : TCSI::eTraceWarning, rule);
    if (!combination) {
        traceText(TCSI::eTraceWarning, "  =====> ObjectId: ???");
        traceText(TCSI::eTraceWarning, "  Title: invalid");
        traceText(TCSI::eTraceWarning, rule);
        return false;
    }
    std::string title;
    mCurrentSupplier->getTitle(title);
    traceText(TCSI::eTraceInfo, "  =====> ObjectId: " + std::to_string(getCombinationObjectId()));
    traceText(TCSI::eTraceInfo, "  Title: " + title);
    traceText(TCSI::eTraceInfo, rule);
    return setNewCombination(combination, callback, -1, true);
}

bool CUsp2003StitchManager::loadNewCombination(TReader* reader) { return loadCombination(reader, userCallback()); }

void CUsp2003StitchManager::restoreCombination(const RcElementPtr& kept)
{
    // A load that fails keeps what the user had: the supplier takes the tree
    // back and, where the failed load had taken it from the compiler, the
    // compiler sews it again.
    if (!kept || mCurrentSupplier == nullptr || mCurrentSupplier->getCombination().get() == kept.get())
        return;
    traceText(TCSI::eTraceInfo, "  the combination that was active stays");
    mCurrentSupplier->setCombination(kept);
    // The old tree needs no new activation only if the processor still holds this very tree,
    // processed and with patterns in it. If the failed load got as far as clearing or replacing
    // it, the tree is selected again.
    const bool sewing
        = kept->getChildCount() > 0 && mProcessor->getCombination().get() == kept.get() && mProcessor->isProcessed();
    if (!sewing)
        reselectCombination(kept, true);
}

// --- fitting the tree ---------------------------------------------------------------------------

void CUsp2003StitchManager::getRanges(double& minX, double& maxX) const
{
    // The defaults are set before the call and stay in force for whatever the processor does not
    // fill in. The other ranges are needed only to make the call and are dropped.
    minX = -4.5;
    maxX = 4.5;
    double minFFX = -1.08, maxFFX = 1.08, minY = -6.0, maxY = 6.0;
    mProcessor->getMachineRanges(minX, maxX, minFFX, maxFFX, minY, maxY);
}

// Checks the shape of the tree and then moves X travel between segments. An empty combination is
// accepted only in combination mode. Running it again on a fitted tree changes nothing beyond
// rounding, as the sums are already zero, so preparePatterns can repeat it. When a pattern is
// refused, the ones before it have already been adjusted.
bool CUsp2003StitchManager::fitPatternStartPositions(const RcElementPtr& combination, std::int32_t firstPattern)
{
    if (!combination) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorApprovalTest, " --> Combination is NULL");
        return false;
    }
    if (combination->getChildCount() == 0 && !mProcessor->isCombinationMode()) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorCombinationPatternCount, titleOf(combination.get()).c_str());
        return false;
    }
    double minX = 0.0, maxX = 0.0;
    getRanges(minX, maxX);
    // A first pattern of -1 is raised to 0, so it means the whole tree.
    for (std::int32_t p = std::max(firstPattern, 0); p < combination->getChildCount(); ++p) {
        const RcElementPtr pattern = combination->getChildByNumber(p);
        if (pattern->getChildCount() == 0) {
            if (mErrorManager != nullptr)
                mErrorManager->doError(USPI::eErrorPatternSegmentCount, titleOf(pattern.get()).c_str());
            return false;
        }
        const RcElementPtr first = pattern->getChildByNumber(0);
        // With at least two actions in the first segment, the first and the last action of a
        // pattern are never the same one, even if it has a single segment.
        if (first->getChildCount() < 2) {
            if (mErrorManager != nullptr)
                mErrorManager->doError(USPI::eErrorSegmentActionCount, titleOf(first.get()).c_str());
            return false;
        }
        bringFirstStitchIntoRange(pattern, minX, maxX);
        // Each segment's X steps sum to zero; the rest goes on to the next.
        for (std::int32_t s = 0; s + 1 < pattern->getChildCount(); ++s) {
            const RcElementPtr segment = pattern->getChildByNumber(s);
            const RcElementPtr next = pattern->getChildByNumber(s + 1);
            double sum = 0.0;
            for (std::int32_t a = 0; a < segment->getChildCount(); ++a)
                sum += actionAt(segment, a)->getX();
            AElement* end = actionAt(segment, segment->getChildCount() - 1);
            AElement* start = actionAt(next, 0);
            if (end == nullptr || start == nullptr)
                continue;
            // For steps of 1 and 2 the sum is 3: the last step becomes -1, so the segment sums to
            // zero, and 3 is added to the first step of the next segment. The needle position
            // after that step is the same as before. The next round then sums the next segment
            // with the added 3 in it. The last segment keeps its rest.
            end->setX(static_cast<float>(end->getX() - sum));
            start->setX(static_cast<float>(start->getX() + sum));
        }
    }
    return true;
}

// Steps are relative, so they are added up over the whole tree to find the extreme positions, and
// then all are scaled by the same factor. With a span of 18 and a range of 9 each step is halved,
// which keeps the proportions between patterns. Narrower trees are not widened.
bool CUsp2003StitchManager::fitPatternWidth(const RcElementPtr& combination)
{
    double low = 10000.0, high = -10000.0, running = 0.0;
    std::vector<AElement*> actions;
    for (std::int32_t p = 0; combination && p < combination->getChildCount(); ++p) {
        const RcElementPtr pattern = combination->getChildByNumber(p);
        for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
            const RcElementPtr segment = pattern->getChildByNumber(s);
            for (std::int32_t a = 0; a < segment->getChildCount(); ++a) {
                AElement* action = actionAt(segment, a);
                running += action->getX();
                low = std::min(low, running);
                high = std::max(high, running);
                actions.push_back(action);
            }
        }
    }
    double minX = 0.0, maxX = 0.0;
    getRanges(minX, maxX);
    // Without a single action the start values make the span negative, and nothing is scaled.
    const double span = high - low;
    const double range = maxX - minX;
    if (span > 0.0 && range < span) {
        for (AElement* action : actions)
            action->setX(static_cast<float>(action->getX() * range / span));
    }
    return true;
}

// A readable model number decides alone: 2 and 3 run the integer step, other numbers do not.
// Without one the welcome text decides, and only the exact text $ELONGATION$ turns the integer
// step off. With neither present the result is true.
bool CUsp2003StitchManager::runsIntegerElongation(const PARI::CVariant* model, const PARI::CVariant* welcome)
{
    // A model or welcome text of another type, from a PC, counts as none.
    std::int32_t number = 0;
    if (model != nullptr && model->readInt(number))
        return number == 2 || number == 3;
    return welcome == nullptr || !welcome->isString() || welcome->getString() != "$ELONGATION$";
}

bool CUsp2003StitchManager::runsIntegerElongation()
{
    return runsIntegerElongation(
        valueOf(PARI::getParameter(PARI::ZEL_MODEL)), valueOf(PARI::getParameter(PARI::ZEL_WELCOME_TEXT)));
}

// Lends the tree to the shared tree editor for the duration of one elongation run, then gives the
// editor back the tree it had. The combination is a reference because the run may leave another
// tree in the editor; the caller goes on with that one. No elongation editor from the factory
// counts as success.
bool CUsp2003StitchManager::runEditor(bool integerOnly, RcElementPtr& combination, std::int32_t pattern, bool flag)
{
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->aboutToEditCombination();
    const RcElementPtr saved = mEditor != nullptr ? mEditor->getCombination() : RcElementPtr();
    if (mEditor != nullptr)
        mEditor->setCombination(combination);
    std::unique_ptr<ISwcElongationEditor> editor(
        mParts.createElongationEditor(integerOnly, mCurrentSupplier, this, mRoot));
    const bool result = editor == nullptr || editor->execute(pattern, flag);
    if (mEditor != nullptr) {
        combination = mEditor->getCombination();
        mEditor->setCombination(saved);
    }
    return result;
}

// Returns true when there is nothing to do, so the chains can call it unconditionally. When it
// runs, the tree is selected again whatever the editor answered, which resets the processor and
// its position; callers that need the position must read it before.
bool CUsp2003StitchManager::applyElongation(RcElementPtr& combination)
{
    const CTimer timer("USP::CUsp2003StitchManager::applyElongation()");
    if (!combination || !runsIntegerElongation() || combination->getChildCount() == 0)
        return true;
    const bool result = runEditor(true, combination, -1, true);
    reselectCombination(combination, true);
    return result;
}

// False here also means "the other step is in charge", not just failure. That is why callers ask
// runsIntegerElongation() first and join the two with an or.
bool CUsp2003StitchManager::applyElongationAndDensity(RcElementPtr& combination, std::int32_t pattern, bool flag)
{
    const CTimer timer("USP::CUsp2003StitchManager::applyElongationAndDensity()");
    if (!combination || runsIntegerElongation())
        return false;
    return runEditor(false, combination, pattern, flag);
}

// This form edits no tree. It looks at the pattern at the processor's current position, restarts
// the helper and tells the host that the pattern was modified. Like the other form it returns
// false when the integer step is in charge.
bool CUsp2003StitchManager::applyElongationAndDensity()
{
    const CTimer timer("USP::CUsp2003StitchManager::applyElongationAndDensity()");
    if (runsIntegerElongation())
        return false;
    std::int32_t pattern = -1, segment = -1, action = -1;
    mProcessor->getIterator().getPosition(pattern, segment, action);
    const PARI::CParameterPtr factor
        = mProcessor->getControlInputParameterAt(PARI::SEW_ELONGATION_SIZE_FACTOR, pattern, -1, -1);
    const RcElementPtr combination = mProcessor->getCombination();
    const RcElementPtr current = combination && pattern >= 0 ? combination->getChildByNumber(pattern) : RcElementPtr();
    if (const PARI::CVariant* value = valueOf(factor); value != nullptr && current) {
        const double own = current->getElongationSizeFactor();
        double factorValue = 0.0;
        // A restart is due only when the size factor set from outside really differs from the
        // pattern's own. The tiny tolerance absorbs rounding in the two doubles, and a pattern
        // factor of zero or less does not count as a factor.
        if (own > 0.0 && value->readDouble(factorValue) && std::fabs(own - factorValue) >= 1e-13 && mHelper)
            mHelper->restart();
    }
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->patternModified(pattern);
    if (mHelper)
        mHelper->restart();
    return true;
}

bool CUsp2003StitchManager::preparePatterns(const RcElementPtr& combination, std::int32_t pattern)
{
    // The resize factors 775 and 776 belong to the sewing side's editors;
    // the plain forms leave every segment as it is.
    return fitPatternStartPositions(combination, pattern);
}

bool CUsp2003StitchManager::applySidewayMotion(const RcElementPtr& combination)
{
    if (!combination)
        return false;
    // Without the user option nothing is generated and the tree is only narrowed to the machine's
    // range.
    if (!mProcessor->queryUserOption())
        return fitPatternWidth(combination);
    // With the option on, only the setting generates; it never narrows.
    // A PC may publish the setting with a value of any type: none generates.
    std::int32_t generate = 0;
    // Zero, or no readable number, leaves the tree untouched and succeeds. 1 generates for
    // patterns that have no sideway motion yet, 2 for all of them. Any other number generates
    // nothing but still reaches the final fitting.
    if (!PARI::getIntParameterValue(PARI::SEW_GENERATE_SIDE_WAY_MOTION, generate, &getTraceArea()) || generate == 0)
        return true;
    double minX = -4.5, maxX = 4.5, minFFX = -1.08, maxFFX = 1.08, minY = -6.0, maxY = 6.0;
    mProcessor->getMachineRanges(minX, maxX, minFFX, maxFFX, minY, maxY);
    bool result = true;
    for (std::int32_t p = 0; p < combination->getChildCount(); ++p) {
        const RcElementPtr pattern = combination->getChildByNumber(p);
        if (generate != 2 && (generate != 1 || pattern->hasSidewayMotion()))
            continue;
        if (pattern->getChildCount() == 0 || pattern->getChildByNumber(0)->getChildCount() == 0)
            continue;
        bringFirstStitchIntoRange(pattern, minX, maxX);
        // The step into the next segment moves to the segment's end.
        for (std::int32_t s = 0; s + 1 < pattern->getChildCount(); ++s) {
            const RcElementPtr segment = pattern->getChildByNumber(s);
            AElement* end = actionAt(segment, segment->getChildCount() - 1);
            AElement* start = actionAt(pattern->getChildByNumber(s + 1), 0);
            if (end == nullptr || start == nullptr)
                continue;
            // The total travel stays the same: an end step of 0.5 and a following start step of
            // 1.0 become 1.5 and 0. After this each later segment begins without an X step of its
            // own.
            end->setX(end->getX() + start->getX());
            start->setX(0.0F);
        }
        // The actions of all segments go into one list, so the generator sees the pattern as a
        // whole and not segment by segment.
        CElementVector actions;
        for (std::int32_t s = 0; s < pattern->getChildCount(); ++s)
            pattern->getChildByNumber(s)->collectActions(actions);
        double width = 0.0;
        if (!pattern->getExtentX(width))
            width = 0.0;
        // Three decimals are kept, so 4.56789 counts as 4.568. A pattern without a known extent
        // has width 0.
        width = std::round(width * 1000.0) / 1000.0;
        PARI::CParameterPtr sewable = mProcessor->getStateOutputParameter(PARI::SEW_RANGE_SEWABLE);
        if (sewable) {
            const PARI::CVariant* low = sewable->getMinValue();
            const PARI::CVariant* high = sewable->getMaxValue();
            const double span = low != nullptr && high != nullptr ? high->getDouble() - low->getDouble() : maxX - minX;
            // The generator gets no more room than the pattern is wide. With a sewable span of 9
            // and a width of 6 it receives a range from -3 to 3. If the pattern is as wide as the
            // span or wider, the processor's parameter is passed unchanged, and if there is none,
            // null is passed.
            if (span > width) {
                sewable = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_RANGE_SEWABLE,
                    new PARI::CVariant(static_cast<float>(width)), new PARI::CVariant(static_cast<float>(-width / 2.0)),
                    new PARI::CVariant(static_cast<float>(width / 2.0))));
            }
        }
        bool changed = false;
        const bool generated = mEditor != nullptr
            && mEditor->normalizeSideWayMotion(&actions, &changed, sewable, minX, maxX, maxFFX, maxY, 0, 0.0F);
        result = result && generated;
        // The mark is set only when the run succeeded and changed something. Otherwise it is taken
        // away, so a mark from an earlier run does not outlive it.
        if (generated && changed)
            pattern->addPropertyParameter(PARI::CParameterPtr(
                new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true)))
                                              .get());
        else
            pattern->removePropertyParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
    }
    // Steps were moved across segment borders above, so the zero sums have to be restored over the
    // whole tree. The fitting stands first so that it also runs when a pattern failed to generate.
    return fitPatternStartPositions(combination, -1) && result;
}

// Fails when nothing is processed. The change is made in the processor's own tree, and the
// combination is not selected again here.
bool CUsp2003StitchManager::generateSidewayMotion()
{
    return mProcessor->isProcessed() && applySidewayMotion(mProcessor->getCombination());
}

// Runs the fitting chain again on the supplier's tree and returns to the same stitch. Position and
// repeat remainders are read first, because selecting the tree again resets the processor. If the
// chain fails, the method ends there: no remainders are put back and the host gets no message.
void CUsp2003StitchManager::reprocessCombination()
{
    if (!mProcessor->isProcessed() || mCurrentSupplier == nullptr)
        return;
    std::int32_t pattern = -1, segment = -1, action = -1;
    mProcessor->getIterator().getPosition(pattern, segment, action);
    const PARI::CParameterPtr combinationRemainder
        = mProcessor->getStateOutputParameter(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    const PARI::CParameterPtr patternRemainder
        = mProcessor->getStateOutputParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    // Clones, so that the values survive the reset of the processor they were read from.
    PARI::CParameterPtr keptCombination(combinationRemainder ? combinationRemainder->clone() : nullptr);
    PARI::CParameterPtr keptPattern(patternRemainder ? patternRemainder->clone() : nullptr);
    RcElementPtr combination = mCurrentSupplier->getCombination();
    // As when a tree is set, the elongation step that does not run does not
    // stop the chain.
    const bool ok = fitPatternStartPositions(combination, pattern)
        && (runsIntegerElongation() || applyElongationAndDensity(combination, pattern, true))
        && applyElongation(combination) && preparePatterns(combination, pattern) && applySidewayMotion(combination);
    if (!ok)
        return;
    if (keptCombination)
        combination->addPropertyParameter(keptCombination.get());
    // Looked up after the chain, since the elongation step may have put another tree into
    // combination.
    const RcElementPtr current = pattern >= 0 ? combination->getChildByNumber(pattern) : RcElementPtr();
    if (keptPattern && current)
        current->addPropertyParameter(keptPattern.get());
    reselectCombination(combination, true);
    mProcessor->rewind(pattern, segment, action, 0);
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->combinationReprocessed();
}

// Unlike the other chains this one runs every step even if an earlier one failed, and only then
// joins the results. It uses the density form without arguments, which works at the processor's
// current position, and leaves out the sideway motion.
bool CUsp2003StitchManager::reprocessSupplierCombination()
{
    RcElementPtr combination = mCurrentSupplier != nullptr ? mCurrentSupplier->getCombination() : RcElementPtr();
    const bool a = fitPatternStartPositions(combination, -1);
    const bool b = runsIntegerElongation() || applyElongationAndDensity();
    const bool c = applyElongation(combination);
    const bool d = preparePatterns(combination, -1);
    return a && b && c && d;
}

// --- forwarders and small operations ---------------------------------------------------------

void CUsp2003StitchManager::applyParameterChange(PARI::CParameterPtr parameter)
{
    if (!parameter)
        return;
    std::unique_ptr<ISwcConnectingStitchEditor> editor(
        mParts.createConnectingStitchEditor(mCurrentSupplier, this, mRoot));
    if (editor == nullptr)
        return;
    bool reselect = false;
    std::int32_t first = -1, second = -1;
    // The editor may rewrite the parameter as its answer, so it gets a copy and the caller's
    // parameter stays as it was.
    PARI::CParameterPtr copy(parameter->clone());
    editor->evaluate(copy, reselect, first, second);
    if (reselect) {
        std::int32_t pattern = -1, segment = -1, action = -1;
        // The position is read before the tree is selected again, because that takes the processor
        // off the tree. It serves as the pattern to return to when the editor names none.
        mProcessor->getIterator().getPosition(pattern, segment, action);
        // The editor hands back the index of the pattern to select.
        const PARI::CVariant* index
            = copy && copy->getId() == PARI::SEW_ELEMENT_PATTERN_INDEX ? valueOf(copy) : nullptr;
        if (index != nullptr)
            pattern = index->getInt();
        reselectCombination(mEditor != nullptr ? mEditor->getCombination() : RcElementPtr(), true);
        mProcessor->rewind(pattern, -1, -1, 0);
        return;
    }
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback()) {
        // Without a reselect the editor reports up to two changed patterns. An index that stayed
        // at -1 means there is none.
        for (std::int32_t index : { first, second }) {
            if (index >= 0) {
                user->patternModified(index);
                user->updateView(-1, nullptr, 1.0);
            }
        }
    }
}

// Clears the settings of a pattern or segment but carries the two pattern offsets across: they are
// cloned before the supplier clears the layer and written back to the temporary layer afterwards.
// Reading them after the clearing would be too late.
void CUsp2003StitchManager::clearParameterLayer(std::int32_t pattern, std::int32_t segment)
{
    const PARI::CParameterPtr offsetX = mProcessor->getControlInputParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    const PARI::CParameterPtr offsetY = mProcessor->getControlInputParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
    PARI::CParameterPtr keptX(offsetX ? offsetX->clone() : nullptr);
    PARI::CParameterPtr keptY(offsetY ? offsetY->clone() : nullptr);
    if (mCurrentSupplier != nullptr)
        mCurrentSupplier->clearParameterLayer(pattern, segment, -1);
    for (PARI::CParameterPtr* kept : { &keptX, &keptY }) {
        if (*kept)
            mProcessor->setControlLinkValue(kept->get(), true, true, true, PARI::LAYER_TEMP);
    }
}

void CUsp2003StitchManager::clearUserSettings(std::int32_t index, RcElementPtr element)
{
    if (mCurrentSupplier != nullptr)
        mCurrentSupplier->clearUserSettings(index, std::move(element));
}

void CUsp2003StitchManager::enterCombinationMode()
{
    if (userCallback() == nullptr)
        return;
    check(mCombiModeSupplier != nullptr, 3165);
    // The supplier is switched before the tree is selected, because activation passes
    // mCurrentSupplier on to the connecting stitch editor. The tree comes from the shared tree
    // editor here, while enterSingleMode takes the one its supplier holds.
    mCurrentSupplier = mCombiModeSupplier.get();
    reselectCombination(mEditor != nullptr ? mEditor->getCombination() : RcElementPtr(), true);
}

void CUsp2003StitchManager::enterSingleMode()
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    if (user == nullptr)
        return;
    check(mSingleModeSupplier != nullptr, 3186);
    mCurrentSupplier = mSingleModeSupplier.get();
    // Uses selectCombination and not the reselecting form, so the processor is not cleared first.
    // If the supplier has no tree, nothing is selected, but the host still hears of the change.
    selectCombination(mCurrentSupplier->getCombination(), true);
    user->selectionChanged();
}

// Brings the supplier in line with the processor's mode. When it fits already nothing happens,
// which spares a needless activation and keeps the sewing position.
bool CUsp2003StitchManager::prepareSewingCombination()
{
    if (userCallback() == nullptr)
        return false;
    if (mProcessor->isCombinationMode()) {
        if (mCurrentSupplier != mCombiModeSupplier.get())
            enterCombinationMode();
    } else if (mCurrentSupplier != mSingleModeSupplier.get()) {
        enterSingleMode();
    }
    return true;
}

// Goes to single mode whatever mode the processor is in, and does nothing if that supplier is
// already in use.
bool CUsp2003StitchManager::prepareVsrCombination()
{
    if (userCallback() == nullptr)
        return false;
    if (mCurrentSupplier != mSingleModeSupplier.get())
        enterSingleMode();
    return true;
}

std::uint16_t CUsp2003StitchManager::getCombinationObjectId()
{
    return mCurrentSupplier != nullptr ? mCurrentSupplier->getObjectId() : 0;
}

bool CUsp2003StitchManager::isCombinationEmpty()
{
    return mCurrentSupplier == nullptr || mCurrentSupplier->isCombinationEmpty();
}

bool CUsp2003StitchManager::loadAndInsertPattern(TReader* aCombinationReader, std::int32_t aPatternIdx)
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    if (user == nullptr || mCurrentSupplier == nullptr)
        return false;
    const bool result = mCurrentSupplier->loadAndInsertPattern(aCombinationReader, aPatternIdx);
    // The host is moved to the pattern after the given index unless that is the last one. With a
    // last index of 4, index 1 selects pattern 2, while index 3 selects nothing.
    if (aPatternIdx + 1 != mProcessor->getLastPatternIndex())
        user->selectPattern(aPatternIdx + 1);
    return result;
}

bool CUsp2003StitchManager::loadPatternIntoCombination(TReader* reader, std::int32_t pattern)
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    return user != nullptr && mCurrentSupplier != nullptr
        && mCurrentSupplier->loadPatternIntoCombination(reader, pattern, user);
}

// Fetches the data from the device on each call, so it can block for as long as the storage side
// takes.
bool CUsp2003StitchManager::compileSecuringData() { return mProcessor->compileToSecuringData(getSecuringStitchData()); }

// Loads a securing pattern, adapts its repeat count and its break, and compiles it. False means
// that no pattern was wanted or found; nothing is compiled then. The changes go into the first
// pattern and its first segment, as temporary values.
bool CUsp2003StitchManager::overrideSecuring(std::int32_t patternType, bool hasPattern, std::int32_t amount,
    const PARI::CParameterPtr& breakSetting, bool breakMode0)
{
    RcElementPtr combination = hasPattern ? loadUtilityPattern(kUtility, patternType) : RcElementPtr();
    if (!combination) {
        traceText(TCSI::eTraceWarning,
            "Could not load securing stitch for function chain ---> regular securing stitch will be used instead "
            "(info: CUsp2003StitchManager::overrideSecuringStitchDataForFunctionChain())");
        return false;
    }
    const RcElementPtr pattern = combination->getChildByNumber(0);
    const RcElementPtr segment = pattern ? pattern->getChildByNumber(0) : RcElementPtr();
    if (segment) {
        if (PARI::CParameterPtr repeat = segment->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT))
            repeat->setTempInt(amount);
    }
    if (const PARI::CVariant* setting = valueOf(breakSetting); setting != nullptr && pattern) {
        PARI::CParameterPtr breakAtEnd = pattern->getProperty(PARI::SEW_BREAK_AT_END);
        if (!breakAtEnd) {
            pattern->addPropertyParameter(intParameter(PARI::SEW_BREAK_AT_END, 0).get());
            // Read again after adding, so that the value below is written to the parameter the
            // pattern really holds.
            breakAtEnd = pattern->getProperty(PARI::SEW_BREAK_AT_END);
        }
        static constexpr std::int32_t kBreakModes[] = { 3, 2, 1 };
        // A setting of another type is one of the other values.
        std::int32_t value = -1;
        PARI::readIntValue(setting, PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, value, &getTraceArea());
        // Settings 0, 1 and 2 become break modes 3, 2 and 1, and any other value becomes 0.
        // breakMode0 overrules the setting and gives 1.
        const std::int32_t mode = breakMode0 ? 1 : (value >= 0 && value <= 2 ? kBreakModes[value] : 0);
        if (breakAtEnd)
            breakAtEnd->setTempInt(mode);
    }
    mProcessor->compileToSecuringData(combination);
    return true;
}

// Finds the row for the mode and compiles its pattern. A row without an amount parameter repeats
// once. lookUp lets both callers share this: one reads the global parameters, the other a given
// set.
bool CUsp2003StitchManager::overrideFunctionChain(std::int32_t mode, const CSecuringChoice* choices, std::size_t count,
    const std::function<PARI::CParameterPtr(PARI::PARAM_ID)>& lookUp)
{
    const PARI::CParameterPtr breakSetting = lookUp(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH);
    for (std::size_t i = 0; i < count; ++i) {
        const CSecuringChoice& choice = choices[i];
        if (choice.mode != mode)
            continue;
        std::int32_t amount = 1;
        if (choice.amount != 0)
            PARI::readIntValue(valueOf(lookUp(choice.amount)), choice.amount, amount, &getTraceArea());
        overrideSecuring(choice.patternType, true, amount, breakSetting, mode == 0);
        // The answer depends on the mode alone: false for 0, otherwise true. It does not tell
        // whether the pattern could be loaded; overrideSecuring only traces that.
        return mode != 0;
    }
    // No row fits, so this loads nothing and just leaves the trace that the regular securing
    // stitch is used.
    overrideSecuring(0, false, 0, breakSetting, false);
    return true;
}

bool CUsp2003StitchManager::overrideSecuringStitchDataForFunctionChain()
{
    // The foot control's back kick: mode 0 secures once on position.
    static constexpr CSecuringChoice kChoices[]
        = { { 0, 38, 0 }, { 1, 38, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD },
              { 2, 39, PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD } };
    std::int32_t mode = 0;
    PARI::getIntParameterValue(PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, mode, &getTraceArea());
    return overrideFunctionChain(
        mode, kChoices, std::size(kChoices), [](PARI::PARAM_ID id) { return PARI::getParameter(id); });
}

// Same procedure for settings that come in a parameter set. The mode numbers differ from those of
// the foot control: 4 secures on position and 5 in line.
bool CUsp2003StitchManager::overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set)
{
    static constexpr CSecuringChoice kChoices[] = { { 0, 38, 0 },
        { 4, 38, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT }, { 5, 39, PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT } };
    auto member = [&set](PARI::PARAM_ID id) { return PARI::CParameterPtr(set.find(id)); };
    std::int32_t mode = 0;
    // Kept in a named pointer because valueOf only borrows from it.
    const PARI::CParameterPtr chosen = member(PARI::SEW_SECURING_STITCH_MODE);
    PARI::readIntValue(valueOf(chosen), PARI::SEW_SECURING_STITCH_MODE, mode, &getTraceArea());
    return overrideFunctionChain(mode, kChoices, std::size(kChoices), member);
}

// Uses the kept pattern of kind 31, so the device is asked only when that pattern has not been
// loaded yet.
bool CUsp2003StitchManager::compileTieUpData() { return mProcessor->compileToSecuringData(slot(eSlot31)); }

bool CUsp2003StitchManager::reselectCurrentCombination()
{
    if (!mProcessor->isProcessed())
        return false;
    RcElementPtr combination = mProcessor->getCombination();
    std::int32_t pattern = -1, segment = -1, action = -1;
    // Read before the reselect, which takes the processor off the tree. The position is then set
    // again through the supplier.
    mProcessor->getIterator().getPosition(pattern, segment, action);
    const bool result = reselectCombination(combination, true);
    setElementPosition(pattern, segment, action);
    return result;
}

// Removes a pattern and, where one belongs to it, the connecting pattern as well. For connecting
// patterns the editor is asked first: it can forbid the removal, and it reports the index of the
// partner. The result is that of the first removal.
bool CUsp2003StitchManager::removePattern(std::int32_t pattern)
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    if (user == nullptr || mCurrentSupplier == nullptr)
        return false;
    std::int32_t connecting = -1;
    const RcElementPtr combination = mCurrentSupplier->getCombination();
    const RcElementPtr target = combination && pattern >= 0 ? combination->getChildByNumber(pattern) : RcElementPtr();
    bool allowed = true;
    if (target) {
        const PARI::CVariant* kind = valueOf(target->getProperty(PARI::SEW_PATTERN_TYPE));
        std::int32_t kindNumber = 0;
        // A pattern counts as connecting if its kind is 44 or if it carries one of the two pattern
        // offsets.
        const bool connectingKind = (kind != nullptr && kind->readInt(kindNumber) && kindNumber == 44)
            || target->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X)
            || target->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
        if (connectingKind) {
            std::unique_ptr<ISwcConnectingStitchEditor> editor(
                mParts.createConnectingStitchEditor(mCurrentSupplier, this, mRoot));
            allowed = editor == nullptr || editor->mayRemove(pattern, connecting);
        }
    }
    if (!allowed)
        return false;
    // The sewing process is reloaded once, after the last removal.
    const bool removed = mCurrentSupplier->removePatternFromCombination(pattern, user, connecting > 0);
    // Patterns behind the removed one move up by one. If pattern 2 is removed and its partner was
    // at 3, the partner is now at 2.
    if (removed && pattern < connecting)
        --connecting;
    if (connecting > 0)
        mCurrentSupplier->removePatternFromCombination(connecting, user, false);
    if (pattern != mProcessor->getLastPatternIndex())
        user->combinationChanged();
    return removed;
}

namespace {

    // The completion of one storage request, waited for a bounded time. The
    // waiter and the storage side each give up one share; the last one
    // deletes it, so an answer after the time ran out lands safely.
    class CTimedCompletion : public PLAI::IReceiveDataCB {
    public:
        CTimedCompletion()
            : mFlag(OMOSFactory::instance()->createEventFlag())
        {
        }
        // A result and a status end the wait alike, and neither is looked at. The storage side
        // must make just one such call per request, since it owns a single share.
        void signalResult(void*) override { finish(); }
        void signalStatus(std::int32_t) override { finish(); }
        // Whether the answer came in time; the waiter's share is given up.
        bool waitAndRelease(int timeoutMs)
        {
            // The answer is kept in a local variable because drop() may delete the object. The
            // caller must not touch it after this call either.
            const bool answered = mFlag->wait(timeoutMs);
            drop();
            return answered;
        }

    private:
        void finish()
        {
            // Signalled before the share is given up: after drop() the flag may be gone together
            // with the object.
            mFlag->signal();
            drop();
        }
        void drop()
        {
            // fetch_sub returns the count before the subtraction, so 1 means that this was the
            // last share. The object has to be created with new for this.
            if (mShares.fetch_sub(1) == 1)
                delete this;
        }

        std::unique_ptr<OMOSEventFlag> mFlag;
        std::atomic<int> mShares { 2 };
    };

} // namespace

// Scopes 8 and 12 reset the suppliers and, on some models, delete the stored property streams.
// Scope 16 updates the stored streams in place instead. Other values do nothing. All of this waits
// for the storage side, but a missing answer is only traced and the work goes on.
void CUsp2003StitchManager::resetUserSettings(std::int32_t scope)
{
    if (scope == 8 || scope == 12) {
        std::int32_t model = 0;
        // The streams are deleted only if the model is known and is neither 0 nor 1.
        if (PARI::getIntParameterValue(PARI::ZEL_MODEL, model, &getTraceArea()) && (model < 0 || model > 1)) {
            PLAI::IPersistenceMGR* store = PLAI::IPersistenceMGR::getInstance();
            check(store != nullptr, 3541);
            std::vector<std::uint16_t> ids;
            if (store != nullptr && store->getObjIdsOfClass("PropertyStream", ids)) {
                for (std::uint16_t id : ids) {
                    // One request at a time: each deletion is answered or given up before the next
                    // begins, so the total wait grows with the number of streams.
                    auto* completion = new CTimedCompletion();
                    store->deleteObject("PropertyStream", id, completion);
                    if (!completion->waitAndRelease(kStorageWaitMs))
                        traceText(TCSI::eTraceError, "USP::CUsp2003StitchManager: no answer of the storage side");
                }
            }
        }
        // Both suppliers are reset, not only the current one, so that old settings do not return
        // with the next change of mode.
        if (mSingleModeSupplier)
            mSingleModeSupplier->resetSettings(scope);
        if (mCombiModeSupplier)
            mCombiModeSupplier->resetSettings(scope);
    }
    if (scope == 16) {
        const MMU::CRcPtr<PLAI::IInstanceUpdateOperator> reset(mParts.createResetSingleSetting(14));
        PLAI::IPersistenceMGR* store = PLAI::IPersistenceMGR::getInstance();
        check(store != nullptr, 3552);
        PLAI::IStorageHandler* handler = store != nullptr ? store->getStorageHandler() : nullptr;
        if (reset && handler != nullptr) {
            auto* completion = new CTimedCompletion();
            handler->updateAllOfClass("PropertyStream", reset.get(), completion);
            if (!completion->waitAndRelease(kStorageWaitMs))
                traceText(TCSI::eTraceError, "USP::CUsp2003StitchManager: no answer of the storage side");
        }
    }
}

void CUsp2003StitchManager::setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (mCurrentSupplier != nullptr)
        mCurrentSupplier->setElementPosition(pattern, segment, action);
}

bool CUsp2003StitchManager::saveCombination(SDDI::CDeviceCatalogWriter* destination)
{
    if (mCurrentSupplier == nullptr || destination == nullptr)
        return false;
    // A failed write is raised by the supplier, which then returns normally.
    mCurrentSupplier->saveCombination(destination);
    return true;
}

bool CUsp2003StitchManager::saveSettings(std::int32_t arg)
{
    return mCurrentSupplier != nullptr && mCurrentSupplier->saveSettings(arg);
}

bool CUsp2003StitchManager::saveTemporarySettings()
{
    return mCurrentSupplier != nullptr && mCurrentSupplier->saveTempSettingsToUser();
}

// --- IStitchManager ---------------------------------------------------------------------------

PARI::CParameterPtr CUsp2003StitchManager::getSelectionInfo()
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    return user != nullptr ? user->getSelectionInfo() : PARI::CParameterPtr();
}

// The strict counterpart of userCallback(): a missing host is reported as a broken contract. It
// can still return null, so callers have to test the result.
USPI::IUniversalSewingProcessorUserCB* CUsp2003StitchManager::getUserCallback()
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    check(user != nullptr, 3268);
    return user;
}

// Returns what is there and loads nothing, so the result is null until a method that goes through
// slot() has loaded the patterns.
RcElementPtr CUsp2003StitchManager::getBasicSecuringCombination() { return mSecuring[eSlot44]; }

// The caller's tree is replaced in any case; after a failure it is null.
bool CUsp2003StitchManager::loadPatternFromUser(RcElementPtr& combination)
{
    USPI::IUniversalSewingProcessorUserCB* user = getUserCallback();
    combination = user != nullptr ? user->deliverPatternCombination() : RcElementPtr();
    check(static_cast<bool>(combination), 3334);
    if (!combination)
        return false;
    fitConnectingPattern(combination);
    return true;
}

// Brings a pattern into the state a connecting stitch starts from: a speed limit is present, the
// millimetre counter of its first segment is zero, and no offsets or balance are left from an
// earlier use. An existing speed limit is kept. The pattern must not be null.
void CUsp2003StitchManager::fitConnectingPattern(const RcElementPtr& pattern)
{
    if (!pattern->hasProperty(PARI::SEW_MAX_SPEED)) {
        PARI::CParameterPtr speed(new PARI::CParameter(PARI::SEW_MAX_SPEED,
            new PARI::CVariant(std::int32_t { 2147483647 }), new PARI::CVariant(std::int32_t { 100 })));
        pattern->addPropertyParameter(speed.get());
    }
    const RcElementPtr first = pattern->getChildByNumber(0);
    if (PARI::CParameterPtr counter = first ? first->getProperty(PARI::SEW_MM_COUNTER_AMOUNT) : PARI::CParameterPtr();
        valueOf(counter) != nullptr)
        counter->setTempInt(0);
    for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
             PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y })
        pattern->removePropertyParameter(id);
}

RcElementPtr CUsp2003StitchManager::createConnectingPattern()
{
    // The stored connecting-stitch pattern (kind 44) of the "Utility" device.
    const RcElementPtr stored = slot(eSlot44);
    const RcElementPtr source = stored ? stored->getChildByNumber(0) : RcElementPtr();
    if (!source)
        return {};
    // The stored pattern is shared by all later calls, so a deep copy is adapted and the stored
    // one stays as loaded.
    RcElementPtr pattern = source->makeDeepCopy();
    if (pattern)
        fitConnectingPattern(pattern);
    return pattern;
}

bool CUsp2003StitchManager::hasUserCallbackFeature()
{
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    return user != nullptr && user->hasFeature();
}

// --- the "Utility" patterns -------------------------------------------------------------

void CUsp2003StitchManager::beginRequest()
{
    // Has to run before the request is sent, since the answer may come at once and a later reset
    // would wipe out its signal. The thread id is stored before the waiting flag, so a callback
    // that sees the flag also sees the right thread.
    mSignal->reset();
    mWaitingThread.store(OMOSFactory::instance()->getCurrentThreadId());
    mWaiting.store(true);
}

bool CUsp2003StitchManager::awaitAnswer()
{
    // True only says that some answer came, possibly an error. Whether the request succeeded shows
    // in the member that the callback should have filled.
    const bool answered = mSignal->wait(kStorageWaitMs);
    mWaiting.store(false);
    if (!answered)
        traceText(TCSI::eTraceError, "USP::CUsp2003StitchManager: no answer of the storage side");
    return answered;
}

void CUsp2003StitchManager::raiseDataNotFound(const char* text)
{
    // If raising returns normally, so does this method; callers go on and return their null tree
    // themselves.
    EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance();
    if (exceptions != nullptr)
        exceptions->raiseException(new EXMI::CZEL_DataNotFound(text, 0, 0));
    else
        traceText(TCSI::eTraceWarning, text);
}

// Goes from the device to its catalog, from there to the entry of the wanted kind, and then to a
// reader whose content the packer turns into a tree. Each of the three requests blocks, for up to
// kStorageWaitMs. It must not be called on the thread that delivers the answers. Null is returned
// when a step fails.
RcElementPtr CUsp2003StitchManager::loadUtilityPattern(const char* device, std::int32_t patternType)
{
    SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance();
    if (devices == nullptr)
        return {};
    // Each member is cleared before its request. An error callback only signals, so the member
    // still being null is what tells failure from success, and an old value would pass for a fresh
    // answer.
    mLogicDevice = nullptr;
    beginRequest();
    devices->requestDevice(device, this);
    if (!awaitAnswer() || mLogicDevice == nullptr)
        return {};
    mCatalogRoot.reset();
    beginRequest();
    mLogicDevice->openCatalog(this);
    if (!awaitAnswer() || !mCatalogRoot)
        return {};
    PCC::CCatalogWalker walker;
    const PCC::CCatalogNodePtr entry
        = walker.findByProperty(*mCatalogRoot, intParameter(PARI::SEW_PATTERN_TYPE, patternType));
    if (!entry)
        return {};
    if (mEntryReader != nullptr)
        mEntryReader->release();
    mEntryReader = nullptr;
    beginRequest();
    mLogicDevice->openCatalogEntryReader(entry, this);
    // The result of the wait is not needed here, because the reader stays null if none arrived.
    awaitAnswer();
    check(mEntryReader != nullptr, 3427);
    check(mPacker != nullptr, 3431);
    if (mEntryReader != nullptr && mPacker != nullptr) {
        // The packer is the shared one that the suppliers were given as well, so whatever it held
        // before is dropped here.
        mPacker->clear();
        if (mEntryReader->read(*mPacker))
            return mPacker->getCombination();
    }
    raiseDataNotFound("Securing Stitch not found - basic securing will be used instead");
    return {};
}

// Loads all eight patterns one after the other and tells the host when it is through. A pattern
// that cannot be loaded leaves its slot null and does not stop the rest.
void CUsp2003StitchManager::loadSecuringPatterns()
{
    const std::pair<ESlot, std::int32_t> order[] = { { eSlot43, 43 }, { eSlot48, 48 }, { eSlot49, 49 }, { eSlot50, 50 },
        { eSlot31, 31 }, { eSlot39, 39 }, { eSlot38, 38 }, { eSlot44, 44 } };
    for (const auto& [which, type] : order)
        mSecuring[which] = loadUtilityPattern(kUtility, type);
    if (USPI::IUniversalSewingProcessorUserCB* user = userCallback())
        user->securingStitchesLoaded();
}

RcElementPtr CUsp2003StitchManager::slot(ESlot which)
{
    // One empty slot starts the loading of all eight patterns. A pattern the device does not have
    // is therefore asked for again on the next call, together with the other seven.
    if (!mSecuring[which])
        loadSecuringPatterns();
    return mSecuring[which];
}

// Kind 37 has no slot and is read from the device each time. The result can be null, after the
// missing data was raised.
RcElementPtr CUsp2003StitchManager::getSecuringStitchData()
{
    RcElementPtr data = loadUtilityPattern(kUtility, 37);
    if (!data)
        raiseDataNotFound("Securing Stitch Data not found - basic securing will be used instead");
    return data;
}

RcElementPtr CUsp2003StitchManager::getInLineSecuringCombination() { return slot(eSlot39); }

RcElementPtr CUsp2003StitchManager::getOnPositionSecuringCombination() { return slot(eSlot38); }

RcElementPtr CUsp2003StitchManager::getTieUpCombination(std::int32_t choice)
{
    static constexpr ESlot kTieUps[] = { eSlot50, eSlot49, eSlot43, eSlot48 };
    // Choices count from 1, so choice 3 takes the third entry, the pattern of kind 43. A choice
    // outside 1 to 4 gives null and loads nothing.
    return choice >= 1 && choice <= 4 ? slot(kTieUps[choice - 1]) : RcElementPtr();
}

// --- callbacks ----------------------------------------------------------------------------

void CUsp2003StitchManager::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    // An answer on the waiting thread itself would never be waited for.
    ZEL_ASSERT(!mWaiting.load() || OMOSFactory::instance()->getCurrentThreadId() != mWaitingThread.load());
    // The device is stored before the signal, so the waiting thread finds it when it wakes up. The
    // other receiving callbacks keep the same order.
    mLogicDevice = device;
    mSignal->signal();
}

void CUsp2003StitchManager::logicDeviceSuccess()
{
    ZEL_ASSERT(!mWaiting.load() || OMOSFactory::instance()->getCurrentThreadId() != mWaitingThread.load());
    mSignal->signal();
}

// An error answers the request too: the caller need not wait out its time.
void CUsp2003StitchManager::logicDeviceError() { mSignal->signal(); }

void CUsp2003StitchManager::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    ZEL_ASSERT(!mWaiting.load() || OMOSFactory::instance()->getCurrentThreadId() != mWaitingThread.load());
    mCatalogRoot = folder;
    mSignal->signal();
}

void CUsp2003StitchManager::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    ZEL_ASSERT(!mWaiting.load() || OMOSFactory::instance()->getCurrentThreadId() != mWaitingThread.load());
    // The new reader is referenced before the old one is released. If both are the same object,
    // its count cannot drop to zero in between.
    if (reader != nullptr)
        reader->addRef();
    if (mEntryReader != nullptr)
        mEntryReader->release();
    mEntryReader = reader;
    mSignal->signal();
}

// The tree is not kept; the method only lets go of the reference it was given.
void CUsp2003StitchManager::combinationAvailable(RcElementPtr combination) { combination.reset(); }

void CUsp2003StitchManager::onMessage(const CMsgUSPCombination& message)
{
    if (!mProcessor->getSetUpOption() || mCurrentSupplier == nullptr)
        return;
    RcElementPtr combination = message.getCombination();
    // The supplier gets the tree first, because the steps of setNewCombination work with the
    // current supplier. Messages are ignored while the set-up option is off.
    mCurrentSupplier->setCombination(combination);
    setNewCombination(combination, userCallback(), -1, true);
}

} // namespace USP

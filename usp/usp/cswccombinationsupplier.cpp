/*
 * Builds and changes the combination to be sewn, by edit commands that first select an element and
 * then act on the selection. Loading reads a file into the packer, completes a copy of each
 * pattern there and adds it to the editor's tree; the changed tree is then prepared, handed to the
 * stitch manager, and the processor is rewound to the pattern concerned. Adding and removing also
 * keep the combination's layout properties in step with whether it has patterns. Loading reports
 * its read result through a member that the short loading methods return.
 */
#include "usp/usp/cswccombinationsupplier.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cargumentlist.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cpropertystream.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/ielementtreepacker.h"
#include "usp/usp/istitchmanager.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"

#include <algorithm>
#include <string>
#include <utility>

namespace USP {

namespace {
    constexpr const char* kSource = "cswccombinationsupplier";

    // Gives null for a missing parameter, a missing value and a value of type 0 alike, so callers
    // need just one test before they read it.
    const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->getType() != 0 ? value : nullptr;
    }

    // Accepts a null element, so the result of a child lookup can be passed in unchecked.
    const PARI::CVariant* valueOf(const AElement* element, PARI::PARAM_ID id)
    {
        return element != nullptr ? valueOf(element->getProperty(id)) : nullptr;
    }

    // One T for all three arguments keeps value and limits of the same variant type; callers name
    // it explicitly.
    template <class T> PARI::CParameterPtr makeParameter(PARI::PARAM_ID id, T value, T min, T max)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
    }

    // The combination properties a combination with patterns carries, with
    // their defaults and limits.
    PARI::CParameterPtr combinationDefault(PARI::PARAM_ID id)
    {
        switch (id) {
        case PARI::SEW_COMBINATION_REPEAT_COUNT:
            return makeParameter<std::int32_t>(id, 0, 0, 9);
        case PARI::SEW_COMBINATION_MIRROR_HORIZONTAL:
            return makeParameter<bool>(id, false, false, true);
        case PARI::SEW_COMBINATION_ORIENTATION_ANGLE:
            return makeParameter<float>(id, 0.0F, 0.0F, 360.0F);
        // Serves the two distortions. Any other id ends up here too, so a new property with
        // another type or range needs its own case.
        default:
            return makeParameter<float>(id, 0.0F, -0.5F, 0.5F);
        }
    }

    // These exist on the combination only while it has patterns: refreshCombinationProperties adds
    // the ones without a value and removes all three once the last pattern is gone.
    constexpr PARI::PARAM_ID kLayoutIds[]
        = { PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_COMBINATION_DISTORTION_X,
              PARI::SEW_COMBINATION_DISTORTION_Y };
    constexpr PARI::PARAM_ID kOffsetIds[] = { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
        PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y };

    PARI::CParameterPtr cloneOf(const PARI::CParameterPtr& parameter)
    {
        return PARI::CParameterPtr(parameter ? parameter->clone() : nullptr);
    }

    // The property replaced by its clone whose layer holds the value.
    void replaceWithFloat(AElement& element, PARI::PARAM_ID id, float value, std::int32_t layer)
    {
        // The change is made on a clone, so whoever else holds the old parameter keeps its value.
        // An element without the property is left alone, and any layer other than the default one
        // ends up in the temp value.
        PARI::CParameterPtr clone = cloneOf(element.getProperty(id));
        if (!clone)
            return;
        if (layer == PARI::LAYER_DEFAULT)
            clone->setDefaultValue(new PARI::CVariant(value));
        else
            clone->setTempValue(new PARI::CVariant(value));
        element.removePropertyParameter(id);
        element.addPropertyParameter(clone.get());
    }

    void breakAtEndToZero(AElement& element)
    {
        // Only a property that has a value is changed. The same test guarantees that there is a
        // parameter to clone below.
        if (valueOf(&element, PARI::SEW_BREAK_AT_END) == nullptr)
            return;
        PARI::CParameterPtr clone = cloneOf(element.getProperty(PARI::SEW_BREAK_AT_END));
        clone->setTempInt(0);
        element.removePropertyParameter(PARI::SEW_BREAK_AT_END);
        element.addPropertyParameter(clone.get());
    }
} // namespace

CSwcCombinationSupplier::CSwcCombinationSupplier(
    IStitchManager* manager, CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer)
    : mEditor(editor)
    , mPacker(packer)
    , mProcessor(processor)
    , itsIStitchManager(manager)
{
    // Not virtual here: the base's own emptying of the editor's tree.
    if (!mCurrentCombination || !mLoadedCombination) {
        // Both members may get the same element, so a change made through one is visible through
        // the other until one of them is replaced. Without an editor both stay null.
        RcElementPtr fresh = CSwcCombinationSupplier::newCombination();
        if (!mCurrentCombination)
            mCurrentCombination = fresh;
        if (!mLoadedCombination)
            mLoadedCombination = fresh;
    }
}

CSwcCombinationSupplier::~CSwcCombinationSupplier()
{
    mCurrentCombination.reset();
    mLoadedCombination.reset();
}

// --- edit commands ----------------------------------------------------------------------

void CSwcCombinationSupplier::apply(const char* command, const CArgumentList& arguments)
{
    // The editor's answer is not looked at: a refused command leaves the
    // tree as it was.
    if (mEditor != nullptr)
        mEditor->apply(command, arguments.getMap(), 0);
}

// An index of -1 leaves that level out: 2, -1, -1 selects pattern 2, and three times -1 selects
// the combination itself. The commands that follow act on this selection, so it must come directly
// before them.
void CSwcCombinationSupplier::selectIndexedElement(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    CArgumentList arguments;
    arguments.add("PatternIndex", pattern).add("SegmentIndex", segment).add("ActionIndex", action);
    apply("select indexed element", arguments);
}

void CSwcCombinationSupplier::editProperty(const char* command, const PARI::CParameterPtr& property,
    std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    selectIndexedElement(pattern, segment, action);
    CArgumentList arguments;
    arguments.add("SelectedProperty", property);
    apply(command, arguments);
}

void CSwcCombinationSupplier::addProperty(
    const PARI::CParameterPtr& property, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    editProperty("add property", property, pattern, segment, action);
}

void CSwcCombinationSupplier::removeProperty(
    const PARI::CParameterPtr& property, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    editProperty("remove property", property, pattern, segment, action);
}

void CSwcCombinationSupplier::removeElement(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    selectIndexedElement(pattern, segment, action);
    apply("remove element", CArgumentList());
}

void CSwcCombinationSupplier::removePatternsFrom(std::int32_t n)
{
    // Here n is the highest index, not a count: 2 removes patterns 2, 1 and 0. Going downwards
    // keeps the remaining indexes valid, as each removal would move the later patterns up. A
    // negative n removes nothing.
    for (std::int32_t i = n; i >= 0; --i)
        removeElement(i, -1, -1);
}

void CSwcCombinationSupplier::resetCombination() { apply("reset", CArgumentList()); }

void CSwcCombinationSupplier::addElement(const RcElementPtr& element, std::int32_t position)
{
    // With the combination selected, the new element goes in as a pattern at the given position.
    // The refresh afterwards gives a combination that was empty until now its layout properties.
    selectIndexedElement(-1, -1, -1);
    CArgumentList arguments;
    arguments.add("NewElement", element.get()).add("Position", position);
    apply("add element", arguments);
    refreshCombinationProperties();
}

void CSwcCombinationSupplier::clearCombination()
{
    const RcElementPtr combination = mEditor != nullptr ? mEditor->getCombination() : RcElementPtr();
    if (!combination) {
        // The reset brings a combination with one pattern; it goes at once.
        resetCombination();
        removeElement(0, -1, -1);
    } else {
        // The count is read once, so the loop runs from the last pattern down and no removal
        // shifts an index still to come.
        for (std::int32_t i = combination->getChildCount() - 1; i >= 0; --i)
            removeElement(i, -1, -1);
    }
    // An emptied combination still gets all five properties with their defaults, so values set for
    // the former patterns don't carry over.
    for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
             PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_COMBINATION_DISTORTION_X,
             PARI::SEW_COMBINATION_DISTORTION_Y }) {
        const PARI::CParameterPtr parameter = combinationDefault(id);
        if (!parameter)
            TCSI::assertFailed(kSource, __LINE__);
        addProperty(parameter, -1, -1, -1);
    }
}

RcElementPtr CSwcCombinationSupplier::newCombination()
{
    // Empties the editor's tree and hands out that tree; no separate combination is built. The
    // result is null without an editor.
    clearCombination();
    return mEditor != nullptr ? mEditor->getCombination() : RcElementPtr();
}

std::string CSwcCombinationSupplier::getCombinationName() const
{
    std::string name;
    if (const RcElementPtr combination = getCombination())
        combination->getTitle(name);
    return name;
}

bool CSwcCombinationSupplier::copyPatternAt(
    const RcElementPtr& combination, std::int32_t index, RcElementPtr& pattern) const
{
    if (!combination) {
        TCSI::assertFailed(kSource, __LINE__);
        return false;
    }
    const RcElementPtr child = combination->getChildByNumber(index);
    // The caller may change the deep copy without touching the combination. When there is no such
    // child, pattern is reset and the answer is false.
    pattern = child ? child->makeDeepCopy() : RcElementPtr();
    return static_cast<bool>(pattern);
}

bool CSwcCombinationSupplier::getLoadedPattern(
    const IElementTreePacker* packer, std::int32_t index, RcElementPtr& pattern) const
{
    if (packer == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return false;
    }
    // A copy: the packer's own pattern stays in the packer's tree.
    pattern = packer->copyPattern(index);
    // False for an index without a pattern is what ends the loop in loadAndInsertPattern.
    return static_cast<bool>(pattern);
}

PARI::CParameterPtr CSwcCombinationSupplier::clearCurrentPatternLayer(std::int32_t layer, bool flag)
{
    clearParameterLayer(layer, true, flag);
    return {};
}

USPI::IUniversalSewingProcessorUserCB* CSwcCombinationSupplier::userCallback() const
{
    // Looked up at each call and not kept, so a callback exchanged in the stitch manager takes
    // effect at once.
    return itsIStitchManager != nullptr ? itsIStitchManager->findUserCallback() : nullptr;
}

void CSwcCombinationSupplier::raiseDataNotFound(const char* text) const
{
    // The trace is written first, because raising may not come back. Without an exception manager
    // the method returns normally, so a caller still needs its own return after it.
    traceText(TCSI::eTraceError, std::string("USP::CSwcCombinationSupplier: ") + text);
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
        exceptions->raiseException(new EXMI::CZEL_DataNotFound(text, 1, 0));
}

bool CSwcCombinationSupplier::readInto(TReader* reader)
{
    if (reader == nullptr || mPacker == nullptr)
        return false;
    // Clearing comes first, so that the combination asked for below comes from this read and not
    // from an earlier one. Success needs both the reader's consent and a combination in the
    // packer.
    mPacker->clear();
    return reader->read(*mPacker) && mPacker->getCombination();
}

void CSwcCombinationSupplier::refreshCombinationProperties()
{
    const RcElementPtr combination = getEditedCombination();
    if (!combination)
        return;
    const bool hasPatterns = combination->getChildCount() > 0;
    USPI::IUniversalSewingProcessorUserCB* user = userCallback();
    // Without patterns the repeat count is set back to 0 directly in the processor, not by an edit
    // command.
    if (!hasPatterns && mProcessor != nullptr) {
        PARI::CParameterPtr repeat(new PARI::CParameter(
            PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(std::int32_t { 0 })));
        mProcessor->setControlLinkValue(repeat.get(), true, true, false, PARI::LAYER_TEMP);
    }
    if (!hasPatterns && user != nullptr)
        user->combinationRemoved();
    if (hasPatterns) {
        // Only properties without a value are filled in, so an angle or distortion already set
        // survives the adding of further patterns.
        for (PARI::PARAM_ID id : kLayoutIds) {
            if (valueOf(combination.get(), id) == nullptr)
                addProperty(combinationDefault(id), -1, -1, -1);
        }
        return;
    }
    // The id is enough to remove a property, so these parameters carry no value. The user callback
    // then gets the orientation angle without a value as well.
    for (PARI::PARAM_ID id : kLayoutIds)
        removeProperty(PARI::CParameterPtr(new PARI::CParameter(id)), -1, -1, -1);
    if (user != nullptr)
        user->notifyParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE)));
}

bool CSwcCombinationSupplier::loadIntoSewing(
    const RcElementPtr& combination, TSewingController* controller, std::int32_t pattern, bool flag)
{
    if (!combination || itsIStitchManager == nullptr)
        return false;
    // The tree has to be prepared before the stitch manager takes it over. The answer of the
    // preparation isn't looked at; the result is the stitch manager's alone.
    prepareForSewing(combination);
    return itsIStitchManager->setNewCombination(combination, controller, pattern, flag);
}

bool CSwcCombinationSupplier::prepareForSewing(const RcElementPtr& combination) const
{
    if (!combination)
        return false;
    // Binding comes before prepareTree, which then runs over a tree that already belongs to the
    // processor. Without a processor the tree is prepared unbound.
    if (mProcessor != nullptr)
        mProcessor->bindTree(*combination);
    return combination->prepareTree(true, true, false);
}

// Inserts the patterns of a file behind the pattern aPatternIdx. The index is raised before each
// insertion: starting from 2, a file with two patterns fills positions 3 and 4, and the processor
// is finally rewound to 4. Without a controller the file is only read, and nothing is inserted.
void CSwcCombinationSupplier::loadAndInsertPattern(TReader* reader, std::int32_t aPatternIdx,
    TSewingController* aTheSewingController, const std::vector<PARI::CParameterPtr>* parameters)
{
    TCSI::CTimeTrace timer(getTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault,
        " ******************* CSwcCombinationSupplier::loadAndInsertPattern()");
    // Reset before anything can return early, so the short loading methods never report the
    // success of an earlier read.
    mLastReadOk = false;
    // An empty combination ignores the index asked for: -1 becomes 0 before the first insertion.
    if (isCombinationEmpty())
        aPatternIdx = -1;
    if (mPacker == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    if (!readInto(reader)) {
        raiseDataNotFound("Selected Stitch not found");
        return;
    }
    mLastReadOk = true;
    {
        // Settings stored for this object go into the packer's temp layer before the patterns are
        // copied out, so that the copies carry them. If nothing is stored, the values from the
        // file stand.
        CPropertyStream stream;
        stream.setObjectId(mPacker->getObjectId());
        PLAI::IPersistenceMGR* store = PLAI::IPersistenceMGR::getInstance();
        if (store != nullptr && store->loadObject(stream))
            stream.handOver(*mPacker, PARI::LAYER_TEMP);
    }
    RcElementPtr pC = getEditedCombination();
    if (aTheSewingController != nullptr && pC) {
        const PARI::CVariant* mirror = valueOf(pC.get(), PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
        const bool mirrored = mirror != nullptr && mirror->getBool();
        const RcElementPtr loaded = mPacker->getCombination();
        const PARI::CVariant* numberValue = valueOf(loaded.get(), PARI::SEW_COMBINATION_NUMBER);
        const std::int32_t number = numberValue != nullptr ? numberValue->getInt() : -1;
        const PARI::CParameterPtr maxSpeed = pC->getProperty(PARI::SEW_MAX_SPEED);
        RcElementPtr pattern;
        for (std::int32_t i = 0; getLoadedPattern(mPacker, i, pattern); ++i) {
            AElement& p = *pattern;
            for (PARI::PARAM_ID id : kOffsetIds) {
                // A pattern that already has the offset keeps its own; the others start at 0.
                if (!p.hasProperty(id))
                    p.addPropertyParameter(makeParameter<std::int32_t>(id, 0, -1000000, 1000000).get());
            }
            // A pattern without a number takes that of the loaded combination if it is at least 1.
            // Otherwise it gets the property without a value, so the property exists in either
            // case.
            if (valueOf(&p, PARI::SEW_PATTERN_NUMBER) == nullptr) {
                PARI::CParameterPtr numbered = number >= 1
                    ? PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_NUMBER, new PARI::CVariant(number)))
                    : PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_NUMBER));
                p.removePropertyParameter(PARI::SEW_PATTERN_NUMBER);
                p.addPropertyParameter(numbered.get());
            }
            if (!p.hasProperty(PARI::SEW_MAX_SPEED)) {
                // The speed limit of the edited combination is cloned, so that each pattern has a
                // parameter of its own. If there is none, the largest 32-bit integer stands in,
                // which limits nothing by itself.
                PARI::CParameterPtr speed = valueOf(maxSpeed) != nullptr
                    ? cloneOf(maxSpeed)
                    : makeParameter<std::int32_t>(PARI::SEW_MAX_SPEED, 2147483647, 100, 2147483647);
                p.addPropertyParameter(speed.get());
            }
            static constexpr std::pair<PARI::PARAM_ID, PARI::PARAM_ID> kTakenOver[]
                = { { PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_PATTERN_OFFSET_X },
                      { PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_PATTERN_SCALE_X },
                      { PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y } };
            for (const auto& [segmentId, patternId] : kTakenOver) {
                RcElementPtr holder;
                // The first segment that has the property decides, even if its value turns out to
                // be empty; later segments aren't tried then. The pattern must already have a
                // value of its own for the exchange to happen.
                for (std::int32_t s = 0; s < p.getChildCount() && !holder; ++s) {
                    const RcElementPtr segment = p.getChildByNumber(s);
                    if (segment && segment->hasProperty(segmentId))
                        holder = segment;
                }
                if (!holder || valueOf(holder.get(), segmentId) == nullptr || valueOf(&p, patternId) == nullptr)
                    continue;
                const PARI::CParameterPtr source = holder->getProperty(segmentId);
                if (!source->hasLayerValue(PARI::LAYER_DEFAULT))
                    continue;
                replaceWithFloat(p, patternId, static_cast<float>(valueOf(source)->getDouble()), PARI::LAYER_DEFAULT);
            }
            // A pattern that isn't allowed is skipped before the index is raised, so no gap
            // arises: of three patterns with the middle one refused, the others go to 0 and 1 in
            // an empty combination.
            const PARI::CVariant* allowed = valueOf(&p, PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE);
            if (allowed != nullptr && !allowed->getBool())
                continue;
            // In a mirrored combination, offsets change sign, for instance 2.5 to -2.5, in the
            // temp layer. The exchange above must come first, as it reads the segment's offset
            // before the sign is turned.
            if (mirrored) {
                if (const PARI::CVariant* offset = valueOf(&p, PARI::SEW_PATTERN_OFFSET_X))
                    replaceWithFloat(p, PARI::SEW_PATTERN_OFFSET_X, static_cast<float>(-offset->getDouble()),
                        PARI::LAYER_TEMP);
                for (std::int32_t s = 0; s < p.getChildCount(); ++s) {
                    const RcElementPtr segment = p.getChildByNumber(s);
                    if (const PARI::CVariant* offset = valueOf(segment.get(), PARI::SEW_SEGMENT_OFFSET_X))
                        replaceWithFloat(*segment, PARI::SEW_SEGMENT_OFFSET_X,
                            static_cast<float>(-offset->getDouble()), PARI::LAYER_TEMP);
                }
            }
            // Done before the caller's parameters are applied, so one of those can still set a
            // break on the pattern.
            breakAtEndToZero(p);
            for (std::int32_t s = 0; s < p.getChildCount(); ++s) {
                if (const RcElementPtr segment = p.getChildByNumber(s))
                    breakAtEndToZero(*segment);
            }
            p.addDefaultProperties();
            if (parameters != nullptr) {
                for (const PARI::CParameterPtr& given : *parameters) {
                    if (!given) {
                        TCSI::assertFailed(kSource, __LINE__);
                        continue;
                    }
                    if (valueOf(given) == nullptr)
                        continue;
                    // The caller's parameters come last and so win over the file and the defaults.
                    // Each pattern gets a clone, because the same list serves all patterns of the
                    // file. Entries without a value replace nothing.
                    p.removePropertyParameter(given->getId());
                    p.addPropertyParameter(cloneOf(given).get());
                }
            }
            ++aPatternIdx;
            addElement(pattern, aPatternIdx);
        }
    }
    // Fetched again, since the edit commands above may have changed what the editor holds.
    pC = getEditedCombination();
    if (aTheSewingController != nullptr && pC) {
        {
            TCSI::CTimeTrace loading(getTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault,
                " ============================ CSwcCombinationSupplier::loadAndInsertPattern()  "
                "itsIStitchManager->loadNewCombination(pC, aTheSewingController, aPatternIdx)");
            loadIntoSewing(pC, aTheSewingController, aPatternIdx, false);
        }
        // The processor can only be placed on the new pattern after the reload. The controller is
        // told last, when tree and position already agree.
        if (mProcessor != nullptr)
            mProcessor->rewind(aPatternIdx, 0, -1, 0);
        aTheSewingController->combinationChanged();
    }
}

// Edits the tree and nothing more: unlike removePatternFromCombination, it neither refreshes the
// combination's properties nor reloads the sewing.
bool CSwcCombinationSupplier::removePattern(std::int32_t pattern)
{
    if (isCombinationEmpty())
        return false;
    removeElement(pattern, -1, -1);
    return true;
}

bool CSwcCombinationSupplier::removePatternFromCombination(
    std::int32_t aPatternIdx, TSewingController* controller, bool noReload)
{
    if (isCombinationEmpty())
        return false;
    if (mProcessor == nullptr)
        return false;
    mProcessor->rewind(-1, -1, -1, 0);
    // The highest pattern index comes from the maximum of this parameter, not from the tree. The
    // state output is asked first and the control input is the fallback; without a maximum nothing
    // is removed.
    PARI::CParameterPtr index = mProcessor->getStateOutputParameter(PARI::SEW_ELEMENT_PATTERN_INDEX);
    if (!index)
        index = mProcessor->getControlInputParameter(PARI::SEW_ELEMENT_PATTERN_INDEX);
    const PARI::CVariant* highest = index ? index->getMaxValue() : nullptr;
    if (highest == nullptr)
        return false;
    const std::int32_t n = highest->getInt();
    // With a highest index of 2, a negative index removes all three patterns, and 1 removes the
    // middle one, after which 1 names the former pattern 2. Index 2 removes the last and steps
    // back to 1, and 3 is refused. A sole pattern takes the same way as removing all.
    if (aPatternIdx < 0 || (aPatternIdx == 0 && n == 0)) {
        removePatternsFrom(n);
    } else if (aPatternIdx < n) {
        removeElement(aPatternIdx, -1, -1);
    } else if (aPatternIdx == n) {
        removeElement(aPatternIdx, -1, -1);
        --aPatternIdx;
    } else {
        traceText(TCSI::eTraceWarning,
            "CSwcCombinationSupplier::removePatternFromCombination( aPatternIdx = " + std::to_string(aPatternIdx)
                + " ) " + "  maxPatternIdx = " + std::to_string(n) + " -->  SWC - Selection was out of range !!!");
        return false;
    }
    refreshCombinationProperties();
    const RcElementPtr pC = getEditedCombination();
    // With noReload the tree is edited but the sewing keeps what it had loaded, and the controller
    // hears nothing.
    if (controller != nullptr && pC && !noReload) {
        loadIntoSewing(pC, controller, -1, true);
        // After a removal of all patterns the index may still be negative, so it is raised to 0.
        mProcessor->rewind(std::max(aPatternIdx, 0), 0, -1, 0);
        controller->selectionChanged();
        controller->combinationChanged();
    }
    return true;
}

std::uint16_t CSwcCombinationSupplier::getCombinationId() const
{
    const RcElementPtr combination = getCombination();
    return combination ? combination->getObjectId() : 0;
}

bool CSwcCombinationSupplier::saveTempSettingsToUser()
{
    if (mProcessor == nullptr)
        return false;
    (void)mProcessor->getCombination();
    return mProcessor->saveParameterLayerTempToUser();
}

void CSwcCombinationSupplier::prepareForSave(const RcElementPtr& combination)
{
    if (!combination)
        return;
    for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
        const RcElementPtr pattern = combination->getChildByNumber(i);
        // A pattern that has a value for its sibling index is left as it is, even when it is
        // mirrored.
        if (!pattern || valueOf(pattern.get(), PARI::SEW_PATTERN_SIBLING_INDEX) != nullptr)
            continue;
        // Vertically mirrored patterns are turned round in the given combination itself, not in a
        // copy.
        const PARI::CVariant* mirror = valueOf(pattern.get(), PARI::SEW_PATTERN_MIRROR_VERTICAL);
        if (mirror != nullptr && mirror->getBool())
            pattern->reverseDirection(0.0F, 0.0F, 0.0F, false, false);
    }
}

// --- the processor front's face ----------------------------------------------------------

bool CSwcCombinationSupplier::loadAndInsertPattern(TReader* reader, std::int32_t pattern)
{
    // The user callback serves as the controller. If none is registered, the file is read but
    // nothing inserted, and the answer still tells how the read went.
    loadAndInsertPattern(reader, pattern, userCallback(), nullptr);
    return mLastReadOk;
}

bool CSwcCombinationSupplier::loadPatternIntoCombination(
    TReader* reader, std::int32_t pattern, USPI::IUniversalSewingProcessorUserCB* callback)
{
    loadAndInsertPattern(reader, pattern, callback, nullptr);
    return mLastReadOk;
}

void CSwcCombinationSupplier::clearParameterLayer(std::int32_t layer, std::int32_t flag, std::int32_t)
{
    clearCurrentPatternLayer(layer, flag != 0);
}

bool CSwcCombinationSupplier::saveSettings(std::int32_t)
{
    saveSettings();
    return true;
}

void CSwcCombinationSupplier::setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    // Until the processor has processed its combination, the request is dropped and not kept for
    // later.
    if (mProcessor != nullptr && mProcessor->isProcessed())
        mProcessor->positionIterator(pattern, segment, action);
}

} // namespace USP

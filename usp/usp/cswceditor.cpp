/*
 * Edits the stitches of a pattern's segments: it splits, triples, skips and restores actions and
 * records the pattern's size as properties. The helper works on a tree of combination, pattern,
 * segment and action, partly through named commands to the tree editor and partly by writing to
 * the elements directly. Rebuilding starts from the backup actions that sourceActionsOf saves on
 * first use, so the backup must exist before the children change. preparePattern records the
 * extents, and finishPattern recomputes them and refreshes the action copies. CSwcEditor owns the
 * helper and gives it the factory, tree editor and processor.
 */
#include "usp/usp/cswceditor.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/caction.h"
#include "usp/usp/cargumentlist.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/csegment.h"
#include "usp/usp/cswccombinationsupplier.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/iuspmanager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace USP {

namespace {
    constexpr const char* kSource = "cswceditor";
    constexpr double kNear = 1e-13;

    const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->getType() != 0 ? value : nullptr;
    }

    std::int32_t intOf(const PARI::CParameterPtr& parameter, std::int32_t fallback)
    {
        const PARI::CVariant* value = valueOf(parameter);
        return value != nullptr ? value->getInt() : fallback;
    }

    PARI::CParameterPtr rangeParameter(PARI::PARAM_ID id, double value, double min, double max)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(value)),
            new PARI::CVariant(static_cast<float>(min)), new PARI::CVariant(static_cast<float>(max))));
    }
} // namespace

// --- CSwcEditorHelper -------------------------------------------------------------------

CSwcEditorHelper::CSwcEditorHelper(IElementFactory* factory, IElementTreeEditor* editor, CProcessor* parameters)
    : mCurrentLongstitch(&mSmart)
    , mFactory(factory)
    , mEditor(editor)
    , mParameters(parameters)
{
    mClassic.setElementFactory(factory);
    mSmart.setElementFactory(factory);
}

CSwcEditorHelper::~CSwcEditorHelper() = default;

// The processor's control input wins over the global parameter, which also serves when there is no
// processor.
PARI::CParameterPtr CSwcEditorHelper::getMachineParameter(PARI::PARAM_ID id) const
{
    PARI::CParameterPtr parameter = mParameters != nullptr ? mParameters->getControlInputParameter(id) : PARI::CParameterPtr();
    return parameter ? parameter : PARI::getParameter(id);
}

void CSwcEditorHelper::readLimits()
{
    // The defaults go in first, so a limit that is not published keeps a usable value.
    mSmallestX = -4.5;
    mLargestX = 4.5;
    mSmallestY = -5.0;
    mLargestY = 5.0;
    // The ranges' limits may be published with a value of any type.
    if (const PARI::CParameterPtr range = getMachineParameter(PARI::SEW_MACHINE_RANGE_X)) {
        if (const PARI::CVariant* min = range->getMinValue())
            min->readDouble(mSmallestX);
        if (const PARI::CVariant* max = range->getMaxValue())
            max->readDouble(mLargestX);
    }
    if (const PARI::CParameterPtr range = getMachineParameter(PARI::SEW_MACHINE_RANGE_Y)) {
        if (const PARI::CVariant* min = range->getMinValue())
            min->readDouble(mSmallestY);
        if (const PARI::CVariant* max = range->getMaxValue())
            max->readDouble(mLargestY);
    }
}

RcElementPtr CSwcEditorHelper::getCombination() const
{
    return mEditor != nullptr ? mEditor->getCombination() : RcElementPtr();
}

RcElementPtr CSwcEditorHelper::getPattern(std::int32_t pattern) const
{
    const RcElementPtr combination = getCombination();
    return combination ? combination->getChildByNumber(pattern) : RcElementPtr();
}

RcElementPtr CSwcEditorHelper::getSegment(std::int32_t pattern, std::int32_t segment) const
{
    const RcElementPtr owner = getPattern(pattern);
    return owner ? owner->getChildByNumber(segment) : RcElementPtr();
}

RcElementPtr CSwcEditorHelper::getAction(std::int32_t pattern, std::int32_t segment, std::int32_t action) const
{
    const RcElementPtr owner = getSegment(pattern, segment);
    return owner ? owner->getChildByNumber(action) : RcElementPtr();
}

bool CSwcEditorHelper::apply(const char* command, const CArgumentList& arguments, bool flag)
{
    return mEditor != nullptr && mEditor->apply(command, arguments.getMap(), flag ? 1 : 0);
}

bool CSwcEditorHelper::selectIndexedElement(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    CArgumentList arguments;
    arguments.add("PatternIndex", pattern).add("SegmentIndex", segment).add("ActionIndex", action);
    return apply("select indexed element", arguments, false);
}

bool CSwcEditorHelper::selectElements(const RcElementPtr& first, const RcElementPtr& last)
{
    CArgumentList arguments;
    arguments.add("Mode", "set").add("SelectElement", first.get());
    bool result = apply("select element", arguments, false);
    if (last.get() != first.get()) {
        CArgumentList fill;
        fill.add("Mode", "fill").add("SelectElement", last.get());
        result = apply("select element", fill, false) && result;
    }
    return result;
}

bool CSwcEditorHelper::removeElement(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    const bool selected = selectIndexedElement(pattern, segment, action);
    return apply("remove element", CArgumentList(), false) && selected;
}

bool CSwcEditorHelper::removeElementBySelection(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    return removeElement(pattern, segment, action);
}

bool CSwcEditorHelper::removeElementAt(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    const bool selected = selectIndexedElement(pattern, segment, action);
    return apply("remove element", CArgumentList(), true) && selected;
}

bool CSwcEditorHelper::addElement(std::int32_t pattern, std::int32_t segment, std::int32_t action,
    const PARI::CRwParamSet* properties, bool insertBetween)
{
    if (mFactory == nullptr)
        return false;
    // No action is picked here, as -1 is no valid index; the place comes with the Position
    // argument.
    const bool selected = selectIndexedElement(pattern, segment, -1);
    // created must live until apply returns, since the argument list gets the raw pointer.
    RcElementPtr created(mFactory->createAction());
    if (properties != nullptr && properties->getSize() > 0)
        created->copyPropertySet(*properties);
    CArgumentList arguments;
    arguments.add("NewElement", created.get()).add("Position", action).add("InsertBetween", insertBetween);
    return apply("add element", arguments, false) && selected;
}

bool CSwcEditorHelper::setActionPosition(
    std::int32_t pattern, std::int32_t segment, std::int32_t action, double x, double y)
{
    const RcElementPtr found = getAction(pattern, segment, action);
    if (!found)
        return false;
    found->setX(static_cast<float>(x));
    found->setY(static_cast<float>(y));
    return true;
}

PARI::CParameterPtr CSwcEditorHelper::getElementParameter(const AElement* element, PARI::PARAM_ID id) const
{
    if (element == nullptr)
        return {};
    if (const RcOperandPtr operand = element->getControlLink(id)) {
        if (PARI::CParameterPtr value = element->getControlLinkParameter(id))
            return value;
    }
    return element->getProperty(id);
}

// Returns the segment's backup of its actions and has it saved first if it is empty. Call it
// before changing the children, or the changed ones become the source. The vector belongs to the
// segment; null means that the element is missing or no CSegment.
const CElementVector* CSwcEditorHelper::sourceActionsOf(const RcElementPtr& segment)
{
    auto* held = dynamic_cast<CSegment*>(segment.get());
    if (held == nullptr)
        return nullptr;
    if (held->getBackupActions().empty())
        held->saveActions();
    return &held->getBackupActions();
}

// Copies the properties of the source actions onto the children, which may differ in number.
// Having nothing to copy counts as success too.
bool CSwcEditorHelper::matchChildrenToSourceActions(const RcElementPtr& segment)
{
    const CElementVector* sources = sourceActionsOf(segment);
    if (sources == nullptr)
        return true;
    const std::int32_t n = sources->size();
    const std::int32_t c = segment->getChildCount();
    if (n == 0 || c == 0)
        return true;
    auto take = [](AElement* child, AElement* source) {
        const PARI::CRwParamSet* set = source != nullptr ? source->getPropertySet() : nullptr;
        if (child == nullptr || set == nullptr || set->getSize() == 0)
            return;
        for (const auto& [key, member] : set->getMembers()) {
            PARI::CParameterPtr copy(member->clone());
            child->addPropertyParameter(copy.get());
        }
    };
    // Positions are scaled and rounded to the nearest source, capped at the last one. With 2
    // sources and 5 children, children 0 and 1 take source 0 and children 2 to 4 take source 1;
    // child 4 gives floor(1.6 + 0.5) = 2, which the cap turns into 1.
    if (c >= n) {
        for (std::int32_t i = 0; i < c; ++i) {
            const auto k = std::min<std::int32_t>(
                n - 1, static_cast<std::int32_t>(std::floor(i * (static_cast<double>(n) / c) + 0.5)));
            take(segment->getChildByNumber(i).get(), sources->getAt(k).get());
        }
    } else {
        for (std::int32_t i = 0; i < n; ++i) {
            const auto k = std::min<std::int32_t>(
                c - 1, static_cast<std::int32_t>(std::floor(c * (static_cast<double>(i) / n) + 0.5)));
            take(segment->getChildByNumber(k).get(), sources->getAt(i).get());
        }
    }
    return true;
}

// Puts fresh copies of the source actions back as the segment's children and adds their X to
// offsetX, which is not zeroed here. Working on copies keeps the sources fit for a later restore.
bool CSwcEditorHelper::restoreSourceStitches(const RcElementPtr& segment, double& offsetX)
{
    const CElementVector* sources = sourceActionsOf(segment);
    if (sources == nullptr)
        return false;
    std::vector<RcElementPtr> copies;
    for (AElement* source : *sources)
        copies.push_back(source->makeDeepCopy());
    segment->clearChildren();
    for (const RcElementPtr& copy : copies) {
        // FFX is folded into X and then cleared, so their sum stays the same: X 1.0 with FFX 0.5
        // becomes X 1.5 with FFX 0, and offsetX grows by 1.5.
        copy->setX(copy->getX() + copy->getFFX());
        copy->setFFX(0.0F);
        offsetX += copy->getX();
        segment->addChild(copy.get());
    }
    return true;
}

// Turns a segment of two stitches into three by giving the X and Y steps of the second to separate
// stitches: (3, 1.5) becomes (0, 1.5) and (3, 0). Another child count, or a source that already
// carries the characteristic, leaves the segment as it is and still returns true.
bool CSwcEditorHelper::splitTwoStitches(const RcElementPtr& segment)
{
    if (!segment || segment->getChildCount() != 2)
        return true;
    if (const CElementVector* sources = sourceActionsOf(segment)) {
        for (AElement* source : *sources) {
            if (source->hasProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC))
                return true;
        }
    }
    const RcElementPtr second = segment->getChildByNumber(1);
    const RcElementPtr third = second->makeDeepCopy();
    const float x = second->getX();
    second->setX(0.0F);
    second->removePropertyParameter(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC);
    third->setX(x);
    third->setY(0.0F);
    third->setFFX(0.0F);
    setActionFlag(*third, PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC, true);
    segment->addChild(third.get());
    return true;
}

// Finds the indexes that the tree editor's commands take. It fails for a segment without a parent
// or with a parent outside the combination, so callers can give up before editing.
bool CSwcEditorHelper::indexesOf(const AElement* segment, std::int32_t& pattern, std::int32_t& index) const
{
    const RcElementPtr combination = getCombination();
    const AElement* owner = segment != nullptr ? segment->getParent() : nullptr;
    if (!combination || owner == nullptr)
        return false;
    pattern = combination->getChildIndex(owner);
    index = owner->getChildIndex(segment);
    return pattern >= 0 && index >= 0;
}

// x and y are the step of one piece, not of the whole stitch. The stitch at index becomes the
// first piece and count - 1 actions with its properties follow it: index 2 and count 3 rewrite
// action 2 and add actions 3 and 4.
bool CSwcEditorHelper::splitIntoPieces(
    const RcElementPtr& segment, std::int32_t index, std::int32_t count, double x, double y)
{
    std::int32_t p = -1, s = -1;
    const RcElementPtr stitch = segment ? segment->getChildByNumber(index) : RcElementPtr();
    if (!stitch || !indexesOf(segment.get(), p, s))
        return false;
    const double pieceX = std::fabs(x) <= 1e-6 ? 0.0 : x;
    bool result = setActionPosition(p, s, index, pieceX, y);
    stitch->setFFX(0.0F);
    for (std::int32_t k = 1; k < count; ++k) {
        result = addElement(p, s, index + k, stitch->getPropertySet(), false) && result;
        result = setActionPosition(p, s, index + k, pieceX, y) && result;
    }
    return result;
}

bool CSwcEditorHelper::rebuildTripleStitches(const RcElementPtr& segment, const PARI::CParameterPtr& tripleStitch)
{
    if (!segment)
        return true;
    const std::int32_t triple = intOf(tripleStitch, 0);
    const std::int32_t style = intOf(segment->getProperty(PARI::SEW_ELONGATION_STYLE), -1);
    const std::int32_t mode = intOf(PARI::getParameter(PARI::SEW_TRIPLE_STITCH_MODE), 0);
    // For style 1 the values 1 and 3 count, and only in mode 2; for other styles 1 and 2 do,
    // whatever the mode.
    const bool runs = style == 1 ? (mode == 2 && (triple == 1 || triple == 3)) : (triple == 1 || triple == 2);
    if (!runs)
        return true;
    std::int32_t p = -1, s = -1;
    if (!indexesOf(segment.get(), p, s))
        return true;
    if (segment->getChildCount() == 2)
        segment->getChildByNumber(1)->removePropertyParameter(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC);
    const AElement* owner = segment->getParent();
    const bool last = s + 1 >= owner->getChildCount();
    const RcElementPtr next = owner->getChildByNumber(last ? 0 : s + 1);
    const CElementVector* nextSources = sourceActionsOf(next);
    const double carry = nextSources != nullptr && !nextSources->empty() ? nextSources->getAt(0)->getX() : 0.0;
    // The last child is lengthened by the first X step of the next segment before tripling, so the
    // repeated stitches cover that step as well; the correction at the end takes it out of the
    // segment's total again.
    if (const RcElementPtr end = segment->getChildByNumber(segment->getChildCount() - 1))
        end->setX(static_cast<float>(end->getX() + carry));
    bool result = true;
    PARI::CParameterPtr skipMark;
    // Child 0 is left single. The child count is read anew on every pass because the loop adds
    // actions.
    for (std::int32_t k = 1; k < segment->getChildCount();) {
        const RcElementPtr child = segment->getChildByNumber(k);
        if (!skipMark)
            skipMark = child->getProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC);
        if (hasTrueFlag(child.get(), PARI::SEW_SUPPRESS_TRIPLE_STITCH)) {
            ++k;
            continue;
        }
        const double x = child->getX();
        const double y = child->getY();
        // A step of (2, 1) is followed by (-2, -1) and (2, 1), so the line is sewn three times and
        // the net step stays (2, 1).
        for (std::int32_t step = 1; step <= 2; ++step) {
            const bool atEnd = k + step - 1 == segment->getChildCount() - 1;
            addElement(p, s, k + step, nullptr, atEnd);
            if (skipMark) {
                if (const RcElementPtr added = segment->getChildByNumber(k + step))
                    added->addPropertyParameter(PARI::CParameterPtr(skipMark->clone()).get());
            }
            const double sign = step == 1 ? -1.0 : 1.0;
            result = setActionPosition(p, s, k + step, sign * x, sign * y) && result;
        }
        k += 3;
    }
    // Corrects the last child so that the X steps add up to those of the sources. Children and
    // sources of 0 and 2 with a carry of 0.5 give 0, 2.5, -2.5, 2.5, which sum to 2.5; the last
    // one becomes 2.5 + 2 - 2.5 = 2.
    double sourceX = 0.0;
    if (const CElementVector* sources = sourceActionsOf(segment)) {
        for (AElement* source : *sources)
            sourceX += source->getX();
    }
    double childX = 0.0;
    for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
        childX += segment->getChildByNumber(i)->getX();
    if (const RcElementPtr end = segment->getChildByNumber(segment->getChildCount() - 1))
        end->setX(static_cast<float>(end->getX() + sourceX - childX));
    return result;
}

// Rebuilds the segment from its sources with skipCount skipped stitches between two sewn ones,
// running through sources 1 to n - 1 repeatedly until the last source is sewn. Source 0 is added
// once at the start. With three sources and a count of 2 the children are 0, skipped 1, skipped 2,
// 1, skipped 2, skipped 1, 2.
bool CSwcEditorHelper::rebuildThreeStitches(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount)
{
    if (!segment) {
        TCSI::assertFailed(kSource, __LINE__);
        return false;
    }
    const std::int32_t k = intOf(skipCount, 0);
    const CElementVector* sources = sourceActionsOf(segment);
    std::vector<RcElementPtr> kept;
    if (sources != nullptr) {
        for (AElement* source : *sources)
            kept.emplace_back(source);
    }
    segment->clearChildren();
    if (kept.empty())
        return false;
    const RcElementPtr first = kept[0]->makeDeepCopy();
    segment->addChild(first.get());
    const float firstX = first->getX();
    const float firstY = first->getY();
    const std::size_t n = kept.size();
    if (n < 2)
        return true;
    std::int32_t r = k;
    // Bounded: each pass over the sources either ends or sews one stitch.
    for (std::size_t guard = 0, i = 1; guard < 64 * n; ++guard) {
        const RcElementPtr copy = kept[i]->makeDeepCopy();
        const bool lastSource = i + 1 == n;
        if (r > 0) {
            setActionFlag(*copy, PARI::SEW_ACTION_SKIP, true);
            --r;
            // Starting over leaves out source 0, so its step is added to the last stitch, which
            // keeps the position right for source 1.
            if (lastSource) {
                copy->setX(copy->getX() + firstX);
                copy->setY(copy->getY() + firstY);
            }
            segment->addChild(copy.get());
            i = lastSource ? 1 : i + 1;
            continue;
        }
        segment->addChild(copy.get());
        if (lastSource)
            break;
        r = k;
        ++i;
    }
    return true;
}

// A parameter without a value, or with a negative one, counts as its maximum. The case holds for
// exactly three sources, fewer than two children and a count of at least 2.
bool CSwcEditorHelper::isThreeStitchCase(const RcElementPtr& segment, const PARI::CParameterPtr& skipCount)
{
    const CElementVector* sources = sourceActionsOf(segment);
    if (sources == nullptr || !skipCount)
        return false;
    std::int32_t count = intOf(skipCount, -1);
    if (const PARI::CVariant* max = skipCount->getMaxValue(); max != nullptr && count < 0)
        count = max->getInt();
    return count >= sources->size() - 1 && segment->getChildCount() < 2 && sources->size() == 3;
}

// Gives the angle of a step in degrees, with 0 along positive Y and 90 along negative X: (1, 1)
// gives atan2(-1, 1) = -45 and so 315. A zero step gives 180, since y > 0 fails.
double CSwcEditorHelper::getDirection(double x, double y)
{
    const bool zeroX = std::fabs(x) < kNear;
    const bool zeroY = std::fabs(y) < kNear;
    // Steps within kNear of an axis get the exact angle, so rounding noise around zero cannot turn
    // 0 into nearly 360.
    if (zeroX)
        return y > 0.0 ? 0.0 : 180.0;
    if (zeroY)
        return x < 0.0 ? 90.0 : 270.0;
    double angle = std::atan2(-x, y) * 180.0 / M_PI;
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

// A null segment raises an assertion yet returns true, so the caller goes on as if there were
// nothing to merge; markSkippedStitches does the same.
bool CSwcEditorHelper::mergeLongStitches(
    const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX)
{
    if (!segment)
        TCSI::assertFailed(kSource, __LINE__);
    return !segment || mCurrentLongstitch->mergeLongStitches(segment, skipCount, offsetX);
}

bool CSwcEditorHelper::markSkippedStitches(
    const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX)
{
    if (!segment)
        TCSI::assertFailed(kSource, __LINE__);
    return !segment || mCurrentLongstitch->markSkippedStitches(segment, skipCount, offsetX);
}

// The smart editor needs the machine parameter to be present and true and the caller not to want
// the classic one. Later merge and mark calls go to the editor chosen here.
void CSwcEditorHelper::selectLongstitchEditor(bool classicWanted)
{
    const PARI::CVariant* smart = valueOf(getMachineParameter(PARI::SEW_SMART_LONGSTITCH_ENABLED));
    mCurrentLongstitch = smart != nullptr && smart->getBool() && !classicWanted
        ? static_cast<CSwcEditorLongstitchClassic*>(&mSmart)
        : &mClassic;
}

// Records the pattern's size once: a property that is already there is kept, so a second call
// after an edit does not overwrite the first measure.
void CSwcEditorHelper::preparePattern(const RcElementPtr& pattern)
{
    if (!pattern)
        return;
    double minX = -4.5, maxX = 4.5, minFFX = -1.08, maxFFX = 1.08, minY = -6.0, maxY = 6.0;
    if (mParameters != nullptr)
        mParameters->getMachineRanges(minX, maxX, minFFX, maxFFX, minY, maxY);
    double start = 0.0;
    pattern->computeExtents(start);
    if (!pattern->hasProperty(PARI::SEW_PATTERN_EXTREMA_Y)) {
        double nearestNegative = 0.0, smallestPositive = 0.0, mostNegative = 0.0, mostPositive = 0.0;
        pattern->findCoordinateExtremaY(nearestNegative, smallestPositive, mostNegative, mostPositive, 0, -1);
        // The larger distance from zero counts: extremes of -3 and 2 give 3.
        const double y = std::max(std::fabs(mostNegative), std::fabs(mostPositive));
        pattern->addPropertyParameter(rangeParameter(PARI::SEW_PATTERN_EXTREMA_Y, y, y, y).get());
    }
    if (!pattern->hasProperty(PARI::SEW_PATTERN_EXTREMA_X)) {
        double low = 0.0, high = 0.0;
        double width = pattern->getExtremaX(low, high) ? high - low : 0.0;
        // The width alone, as for Y; an initial width is the centred range.
        const PARI::CVariant* initial = valueOf(pattern->getProperty(PARI::SEW_PATTERN_INITIAL_WIDTH));
        if (initial != nullptr)
            width = initial->getDouble();
        // With a machine range of -4.5 to 4.5 a width of 12 is cut to 9. From an initial width
        // this gives the range -4.5 to 4.5, otherwise value, minimum and maximum are all 9.
        width = std::min(width, maxX - minX);
        pattern->addPropertyParameter(initial != nullptr
                ? rangeParameter(PARI::SEW_PATTERN_EXTREMA_X, width, -width / 2.0, width / 2.0).get()
                : rangeParameter(PARI::SEW_PATTERN_EXTREMA_X, width, width, width).get());
    }
}

void CSwcEditorHelper::finishPattern(const RcElementPtr& pattern)
{
    if (!pattern)
        return;
    double start = 0.0;
    pattern->computeExtents(start);
    // The completion the pattern runs after it is read: its action copies
    // are taken from the rebuilt stitches, so that undoing a reversal gives
    // the elongated pattern and not the former one.
    pattern->copyActionsShifted(0.0, false);
}

double CSwcEditorHelper::getReferenceX() const
{
    return mCurrentElement ? mCurrentElement->getX() : 0.0;
}

// --- CSwcEditor ---------------------------------------------------------------------------

CSwcEditor::CSwcEditor(CSwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root)
    : mSupplier(supplier)
    , mHelper(nullptr)
    , mStitchManager(manager)
{
    if (supplier == nullptr || manager == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    // A missing root gives a helper with three null pointers. Its methods check them: tree
    // commands and addElement then return false, and machine parameters come from the global set.
    mHelper = new CSwcEditorHelper(root != nullptr ? root->getElementFactory() : nullptr,
        root != nullptr ? root->getElementTreeEditor() : nullptr, root != nullptr ? root->getProcessor() : nullptr);
    // The limits are read once here; a later change of the machine range needs another call to
    // readLimits.
    mHelper->readLimits();
}

CSwcEditor::~CSwcEditor() { delete mHelper; }

// No edit is carried out here: the execute calls and the offset change answer false and leave
// their arguments untouched.
bool CSwcEditor::execute(std::int32_t, bool) { return false; }
bool CSwcEditor::applyPatternOffsetChange(PARI::CParameterPtr&, bool&, std::int32_t&, std::int32_t&) { return false; }
bool CSwcEditor::execute2(std::int32_t, std::int32_t) { return false; }
bool CSwcEditor::execute1(std::int32_t) { return false; }
bool CSwcEditor::executeAll() { return false; }

} // namespace USP

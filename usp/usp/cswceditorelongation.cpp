/*
 * Lengthens the stitches of patterns, either by real factors with a stitch density or by a
 * whole-number repeat. CSwcEditorElongationAndDensity::execute() chooses the one- or
 * two-dimensional elongator for each pattern, and elongate() then handles the segments by their
 * style: restored, refilled as satin or divided. CSwcEditorElongationByIntegerOnly repeats
 * stitches or zigzag pairs through the edit commands and notes the factor in each CSegment. Both
 * start from a segment's source actions rather than its present children, so that a second change
 * does not build on the first. All share one helper, which holds the limits, the current element
 * and the chosen long-stitch editor.
 */
#include "usp/usp/cswceditorelongation.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aelement.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/csegment.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace USP {

namespace {
    const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->getType() != 0 ? value : nullptr;
    }

    // The fallback stands in for an absent parameter, an absent value and a value of type 0.
    double realOf(const PARI::CParameterPtr& parameter, double fallback)
    {
        const PARI::CVariant* value = valueOf(parameter);
        return value != nullptr ? value->getDouble() : fallback;
    }

    std::int32_t intOf(const PARI::CParameterPtr& parameter, std::int32_t fallback)
    {
        const PARI::CVariant* value = valueOf(parameter);
        return value != nullptr ? value->getInt() : fallback;
    }

    // Rounds to a thousandth: 1.23456 becomes 1.235.
    double grid(double value) { return std::round(value * 1000.0) / 1000.0; }

    // SEW_PATTERN_MIRROR_VERTICAL from the pattern's operand, else its
    // property.
    bool mirroredVertically(const CSwcEditorHelper& helper, const RcElementPtr& pattern)
    {
        const PARI::CVariant* mirror = valueOf(helper.getElementParameter(pattern.get(), PARI::SEW_PATTERN_MIRROR_VERTICAL));
        return mirror != nullptr && mirror->getBool();
    }

    // A list of its own, so a loop over it is not disturbed when splitting adds children to the
    // segment.
    std::vector<RcElementPtr> childrenOf(const RcElementPtr& segment)
    {
        std::vector<RcElementPtr> children;
        for (std::int32_t i = 0; segment && i < segment->getChildCount(); ++i)
            children.push_back(segment->getChildByNumber(i));
        return children;
    }

    // An element that is not a CSegment, or a null one, is passed over.
    void resetScales(const RcElementPtr& segment)
    {
        if (auto* held = dynamic_cast<CSegment*>(segment.get())) {
            held->setFactor1(1.0F);
            held->setFactor2(1.0F);
        }
    }

    // A piece of a stitch: a copy with its properties and the given step.
    RcElementPtr pieceOf(const RcElementPtr& stitch, double x, double y)
    {
        RcElementPtr piece = stitch->makeDeepCopy();
        // A step within a millionth of zero becomes exactly zero, so that leftovers of the
        // subtraction do not stay as tiny X steps.
        piece->setX(static_cast<float>(std::fabs(x) <= 1e-6 ? 0.0 : x));
        piece->setY(static_cast<float>(y));
        // The given X is the whole step; a feed copied from the original stitch would be added on
        // top of it.
        piece->setFFX(0.0F);
        return piece;
    }

    // A position summed up from the segment's start, whereas the stitches themselves hold steps.
    struct CPoint {
        double x;
        double y;
    };

    // Finds the X of one side of a satin column's source outline at a
    // height. The points alternate between the two sides; the search goes
    // on from where the previous stitch left it, as the heights only grow.
    class OutlineSearch {
    public:
        explicit OutlineSearch(const std::vector<CPoint>& points)
            : mPoints(points)
        {
        }
        // side: the parity of the indexes of the side's points.
        double xAt(std::int32_t side, double y)
        {
            // mIndex becomes the first point at or above the height. With heights 0, 1, 2, 3, 4,
            // side 1 and height 1.5 it is 2, which lies on the other side, so points 1 and 3
            // enclose the height and the X is taken a quarter of the way between them. A later
            // call with a smaller height would not move the index back.
            const auto m = static_cast<std::int32_t>(mPoints.size());
            const double height = std::fabs(y);
            while (mIndex < m - 1 && std::fabs(mPoints[mIndex].y) < height)
                ++mIndex;
            std::int32_t upper = mIndex;
            std::int32_t lower = mIndex - 1;
            if (mIndex % 2 == side) {
                // Two apart on the side; at the column's start the first
                // point opens the side.
                lower = mIndex >= 2 ? mIndex - 2 : mIndex - 1;
            } else if (mIndex + 1 <= m - 1) {
                upper = mIndex + 1;
            }
            // At the column's end the last point closes the side (one
            // apart).
            lower = std::max(lower, 0);
            const CPoint& a = mPoints[lower];
            const CPoint& b = mPoints[upper];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            // A side without change in X, or one almost flat in Y, gives its lower point's X. This
            // also keeps the division below away from a zero dy.
            if (std::fabs(dx) < 1e-6 || std::fabs(dy / dx) < 1e-6)
                return a.x;
            return a.x + dx * (y - a.y) / dy;
        }

    private:
        // Only a reference: the vector must outlive the search, stay unchanged and hold at least
        // one point.
        const std::vector<CPoint>& mPoints;
        std::int32_t mIndex = 0;
    };
} // namespace

// --- CSwcEditorElongator ---------------------------------------------------------------------

double CSwcEditorElongator::limitDensity(double density)
{
    // A density near zero, of either sign, becomes the positive minimum, because the satin fill
    // divides by it. Larger negative values pass unchanged.
    return std::fabs(density) < kSmallestDensity ? kSmallestDensity : density;
}

bool CSwcEditorElongator::restoreSourceStitches(const RcElementPtr& segment)
{
    if (!segment || segment->getChildCount() < 2)
        return false;
    // Must come before the children are cleared, since the sources are saved from them on the
    // first request.
    const CElementVector* sources = CSwcEditorHelper::sourceActionsOf(segment);
    if (sources == nullptr)
        return false;
    std::vector<RcElementPtr> copies;
    for (AElement* source : *sources) {
        RcElementPtr copy = source->makeDeepCopy();
        // The feed moves into X: X 1.0 with feed 0.5 becomes X 1.5 with feed 0, so the step as a
        // whole is the same.
        copy->setX(source->getX() + source->getFFX());
        copy->setFFX(0.0F);
        copies.push_back(copy);
    }
    segment->clearChildren();
    for (const RcElementPtr& copy : copies)
        segment->addChild(copy.get());
    return true;
}

bool CSwcEditorElongator::elongateAccordingSatinStyle(const RcElementPtr& pattern, const RcElementPtr& segment,
    double factorX, double factorY, double density, double offsetX, bool hasFactor)
{
    const CElementVector* sources = CSwcEditorHelper::sourceActionsOf(segment);
    if (sources == nullptr || sources->empty())
        return false;
    // Without a factor the satin is not refilled; its source stitches come back and the summed X
    // is not needed.
    if (!hasFactor) {
        double ignored = 0.0;
        return mHelper->restoreSourceStitches(segment, ignored);
    }
    std::vector<RcElementPtr> copies;
    double sumX = 0.0;
    for (AElement* source : *sources) {
        RcElementPtr copy = source->makeDeepCopy();
        copy->setX(source->getX() + source->getFFX());
        copy->setFFX(0.0F);
        sumX += copy->getX();
        copies.push_back(copy);
    }
    // The end of the column measured from its start, with the join to the next segment included.
    // The join is taken off again after the last stitch is made.
    const double endX = grid(offsetX + sumX);
    std::vector<CPoint> points;
    double x = 0.0, y = 0.0, smallest = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        x += copies[i]->getX();
        // The first copy stays the first child with its own step into the
        // column; counted in the height too it would lengthen the column twice.
        y += i == 0 ? 0.0 : copies[i]->getY() * factorY;
        points.push_back({ grid(x), grid(y) });
        // The extreme X positions of the source bound the interpolated ones below, so the refilled
        // column does not get wider than its outline before the X factor is applied.
        smallest = i == 0 ? x : std::min(smallest, x);
        largest = i == 0 ? x : std::max(largest, x);
    }
    const double height = points.back().y;
    traceText(TCSI::eTraceInfo, TCSI::eKindProcessing,
        "elongation  CSwcEditorElongationAndDensity::elongateAccordingSatinStyle(...)  aElongationFactor = "
            + std::to_string(factorY) + "   offsetY = " + std::to_string(height));
    // The density is a distance without direction; it takes the sign of the height so that a
    // column running backwards is filled backwards.
    double d = std::copysign(std::fabs(density), height);
    const PARI::CParameterPtr stored = pattern->getProperty(PARI::SEW_STITCH_DENSITY);
    if (stored) {
        const PARI::CVariant* max = stored->getMaxValue();
        // The greatest density leaves room for two stitches in the column. A smaller maximum that
        // is already set is kept.
        if (max == nullptr || max->getDouble() > std::fabs(height) / 2.0)
            stored->setMaxValue(new PARI::CVariant(static_cast<float>(std::fabs(height) / 2.0)));
    }
    std::int32_t n = 2;
    if (std::fabs(height) > 2.0 * std::fabs(d)) {
        // Rounds height over density to the nearest whole number: height 10 and density 0.35 give
        // (0.175 + 10) / 0.35 = 29.07, hence 29 stitches.
        n = static_cast<std::int32_t>(std::floor((std::fabs(d) * 0.5 + std::fabs(height)) / std::fabs(d)));
    } else {
        // A column too short for its density gets two stitches of half the height: height 0.6 with
        // density 0.35 uses 0.3. The value really used is written back to the pattern and its
        // control link.
        d = height / 2.0;
        if (stored) {
            if (const PARI::CVariant* max = stored->getMaxValue())
                d = std::copysign(std::min(std::fabs(d), max->getDouble()), d);
            stored->setTempFloat(static_cast<float>(std::fabs(d)));
            pattern->addPropertyParameter(stored.get());
        }
        if (CProcessor* access = mHelper->getParameterAccess(); access != nullptr && stored)
            access->setControlLinkValue(stored.get(), true, true, false, PARI::LAYER_TEMP);
    }
    // The new stitches must end on the same side as the source. Behind the first stitch the source
    // has one step less than it has copies, so n needs the other parity than the copies: with 5
    // copies, 29 becomes 30.
    if (n % 2 == static_cast<std::int32_t>(copies.size()) % 2)
        ++n;
    const double stepY = height / n;
    const double lastSourceY = copies.back()->getY();
    // The first child is the first source stitch, widened by the X factor.
    copies[0]->setX(static_cast<float>(copies[0]->getX() * factorX));
    segment->clearChildren();
    segment->addChild(copies[0].get());
    OutlineSearch outline(points);
    double previousX = points[0].x * factorX;
    for (std::int32_t k = 1; k <= n; ++k) {
        double nx = 0.0;
        double ny = stepY;
        if (k < n) {
            // Odd stitches lie on the side of the second source point, even
            // ones on the side of the first.
            nx = std::clamp(outline.xAt(k % 2, k * stepY), smallest, largest) * factorX;
        } else {
            nx = endX;
            // A source column that closes with a stitch straight across, within 0.05 in Y, closes
            // that way after the refill too.
            if (lastSourceY > -0.05 && lastSourceY < 0.05)
                ny = 0.0;
        }
        // nx is a position and a stitch holds a step, so the previous position is taken off. All
        // new stitches carry the properties of the first source stitch.
        const RcElementPtr made = pieceOf(copies[0], grid(nx - previousX), grid(ny));
        segment->addChild(made.get());
        previousX = nx;
    }
    // The column ends at the end X; the join into the next segment stays
    // with that segment's first stitch.
    if (const RcElementPtr last = segment->getChildByNumber(segment->getChildCount() - 1))
        last->setX(static_cast<float>(grid(last->getX() - offsetX)));
    return true;
}

bool CSwcEditorElongator::elongateByStitchDivision(const RcElementPtr& segment, double factor, double offsetX)
{
    // With fewer than two stitches there is nothing to divide, and that counts as success.
    if (!segment || segment->getChildCount() < 2)
        return true;
    double running = 0.0;
    mHelper->restoreSourceStitches(segment, running);
    // The skip count is a property of the pattern, which is the segment's parent.
    const PARI::CParameterPtr skip
        = segment->getParent() != nullptr ? segment->getParent()->getProperty(PARI::SEW_SKIP_STITCHES_COUNT)
                                          : PARI::CParameterPtr();
    mHelper->mergeLongStitches(segment, skip, running);
    // Listed after the merge, as the division has to work on the stitches the merge left.
    const std::vector<RcElementPtr> stitches = childrenOf(segment);
    if (!stitches.empty())
        stitches.back()->setX(static_cast<float>(stitches.back()->getX() + offsetX));
    CProcessor* access = mHelper->getParameterAccess();
    // The Y limits are checked when there is no processor or when its user option is off.
    const bool checkY = access == nullptr || !access->queryUserOption();
    bool result = true;
    std::int32_t index = 0;
    for (const RcElementPtr& stitch : stitches) {
        // Only the whole part of the factor counts pieces: 2.7 gives two.
        std::int32_t count = factor > 1.0 ? static_cast<std::int32_t>(std::floor(factor)) : 1;
        const double x = stitch->getX();
        const double y = stitch->getY();
        // For a stitch with almost no Y the pieces must stay at least 1.0 long in X. With X 2.5
        // and factor 4 the pieces would be 0.625, then 0.83, then 1.25, so two are made.
        if (std::fabs(stitch->getFFX() + y) < 0.01) {
            while (count > 1 && std::fabs(x) / count < 1.0)
                --count;
        }
        if (count == 1) {
            // Neither divided nor checked: the stitch keeps its own step.
            stitch->setX(static_cast<float>(x));
            stitch->setY(static_cast<float>(y));
            ++index;
            continue;
        }
        double pieceX = x / count;
        // The factor's fraction goes into the length of the pieces: Y 2 with factor 2.5 makes two
        // pieces of 2.5, together 5. X is only divided, so its total does not change.
        double pieceY = y * factor / count;
        // Outside the Y limits one more piece is made and the total kept: two pieces of 6 become
        // three of 4.
        if (checkY && (mHelper->getSmallestY() > pieceY || pieceY > mHelper->getLargestY())) {
            pieceX *= static_cast<double>(count) / (count + 1);
            pieceY *= static_cast<double>(count) / (count + 1);
            ++count;
        }
        // The call stands before the && so that the remaining stitches are still divided after a
        // failure. The other loops here collect their results in the same way.
        result = mHelper->splitIntoPieces(segment, index, count, pieceX, pieceY) && result;
        // The new pieces follow the stitch they came from, so the next stitch of the list now lies
        // count places further on.
        index += count;
    }
    return result;
}

bool CSwcEditorElongator::elongate(const RcElementPtr& pattern, bool twoDimensions)
{
    if (!pattern)
        return false;
    const PARI::CParameterPtr skip = pattern->getProperty(PARI::SEW_SKIP_STITCHES_COUNT);
    const PARI::CParameterPtr triple = pattern->getProperty(PARI::SEW_PATTERN_TRIPLE_STITCH);
    bool hasFactor = false;
    double factorX = 1.0, factorY = 1.0, density = 0.35;
    if (twoDimensions) {
        const PARI::CParameterPtr x = pattern->getProperty(PARI::SEW_ELONGATION_X);
        const PARI::CParameterPtr y = pattern->getProperty(PARI::SEW_ELONGATION_Y);
        // It is the presence of the property that counts, not its value: a factor of 1.0 still
        // runs the elongation.
        hasFactor = x || y;
        factorX = realOf(x, 1.0);
        factorY = realOf(y, 1.0);
        density = realOf(pattern->getProperty(PARI::SEW_ELONGATION_SATIN_DENSITY), 0.35);
    } else {
        const PARI::CParameterPtr size = pattern->getProperty(PARI::SEW_ELONGATION_SIZE_FACTOR);
        hasFactor = static_cast<bool>(size);
        factorY = realOf(size, 1.0);
        density = realOf(pattern->getProperty(PARI::SEW_STITCH_DENSITY), 0.35);
    }
    density = limitDensity(density);
    // Needs the pattern before any segment is changed; finishPattern() closes the work after the
    // last one.
    mHelper->preparePattern(pattern);
    bool result = true;
    for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
        const RcElementPtr segment = pattern->getChildByNumber(s);
        // A segment without a style is treated as 2 and gets divided.
        const std::int32_t style = intOf(segment->getProperty(PARI::SEW_ELONGATION_STYLE), 2);
        // These segments are rebuilt by the helper alone and pass over the scales, the styles and
        // the marking below.
        if (CSwcEditorHelper::isThreeStitchCase(segment, skip)) {
            result = mHelper->rebuildThreeStitches(segment, skip) && result;
            continue;
        }
        resetScales(segment);
        // The join target: the first stitch of the next segment, of the
        // first one after the last.
        const RcElementPtr next = pattern->getChildByNumber(s + 1 < pattern->getChildCount() ? s + 1 : 0);
        // Taken from the sources because the children may carry an elongation: for the last
        // segment the next one is the first, which this loop has already changed.
        const CElementVector* nextSources = CSwcEditorHelper::sourceActionsOf(next);
        const double joinX = nextSources != nullptr && !nextSources->empty() ? nextSources->getAt(0)->getX() : 0.0;
        bool step = true;
        double offset = 0.0;
        if (hasFactor) {
            step = mHelper->matchChildrenToSourceActions(segment);
            if (style == 0) {
                step = step && mHelper->mergeLongStitches(segment, skip, offset);
                step = step && restoreSourceStitches(segment);
            } else if (style == 1) {
                // In one dimension the width keeps factor 1.0. In two dimensions the column is
                // refilled only when the pattern has SEW_ELONGATION_Y; otherwise its source
                // stitches are restored.
                step = step
                    && elongateAccordingSatinStyle(
                        pattern, segment, twoDimensions ? factorX : 1.0, factorY, density, joinX,
                        !twoDimensions || pattern->hasProperty(PARI::SEW_ELONGATION_Y));
                // Merging comes last here, since the refill replaces all children and would undo
                // an earlier merge.
                step = step && mHelper->mergeLongStitches(segment, skip, offset);
            } else if (style == 2) {
                // The division keeps the segment's end: the next segment's
                // first stitch already makes the join, and moving this end
                // by it too would shift the rest of the pattern.
                step = step && elongateByStitchDivision(segment, factorY, 0.0);
            }
        } else {
            // Nothing to elongate: the segment returns to its source stitches, and the long
            // stitches are merged in them.
            step = mHelper->restoreSourceStitches(segment, offset) && mHelper->mergeLongStitches(segment, skip, offset);
        }
        // Each step works on the children the one before it has left, so the first failure ends
        // the chain for this segment. The loop still goes on to the next one.
        if (step) {
            step = mHelper->matchChildrenToSourceActions(segment)
                && mHelper->markSkippedStitches(segment, skip, offset)
                && mHelper->rebuildTripleStitches(segment, triple);
        }
        result = step && result;
    }
    mHelper->finishPattern(pattern);
    // What the pattern's links hold is what the next change is measured
    // against; a pattern without them keeps its fields.
    auto linked = [&pattern](PARI::PARAM_ID id, double& value) {
        const PARI::CVariant* held
            = pattern->getControlLink(id) ? valueOf(pattern->getControlLinkParameter(id)) : nullptr;
        if (held != nullptr)
            value = held->getDouble();
        return held != nullptr;
    };
    double value = 0.0;
    if (twoDimensions) {
        if (linked(PARI::SEW_ELONGATION_X, value))
            pattern->setCurrentElongationX(value);
        if (linked(PARI::SEW_ELONGATION_Y, value))
            pattern->setCurrentElongationY(value);
    } else {
        if (linked(PARI::SEW_ELONGATION_SIZE_FACTOR, value))
            pattern->setElongationSizeFactor(value);
        if (linked(PARI::SEW_STITCH_DENSITY, value))
            pattern->setStitchDensity(value);
    }
    return result;
}

// --- CSwcEditorElongationAndDensity ------------------------------------------------------------

CSwcEditorElongationAndDensity::CSwcEditorElongationAndDensity(
    CSwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root)
    : CSwcEditor(supplier, manager, root)
    , mOneDimension(mHelper)
    , mTwoDimension(mHelper)
    , mCurrent(&mOneDimension)
{
}

bool CSwcEditorElongationAndDensity::execute(std::int32_t index, bool force)
{
    traceText(
        TCSI::eTraceInfo, TCSI::eKindProcessing, " =========>  CSwcEditorElongation::execute()  aufgerufen  *******");
    TCSI::CTimeTrace timer(
        getTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault, "USP::CSwcEditorStitchDensity::execute()");
    const RcElementPtr combination = mHelper->getCombination();
    if (!combination)
        return false;
    bool result = true;
    for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
        const RcElementPtr pattern = combination->getChildByNumber(i);
        // One of the two properties is enough to make a pattern two-dimensional; the other factor
        // then falls back to 1.0.
        const bool twoDimensions
            = pattern->hasProperty(PARI::SEW_ELONGATION_X) || pattern->hasProperty(PARI::SEW_ELONGATION_Y);
        // Chosen anew for each pattern, even for one that is skipped below, so after the loop it
        // belongs to the last pattern of the combination.
        mCurrent = twoDimensions ? static_cast<CSwcEditorElongator*>(&mTwoDimension) : &mOneDimension;
        mHelper->selectLongstitchEditor(false);
        // Marked patterns are left out unless force is set, also when the index names one.
        if (!force && pattern->isMarked())
            continue;
        const bool mirrored = mirroredVertically(*mHelper, pattern);
        // A negative index means all patterns.
        if (index >= 0 && index != i)
            continue;
        // A reversed pattern is turned round before it is elongated. The feed is first folded into
        // X, so that the turn deals with one whole step and no separate feed remains.
        if (pattern->isReversed()) {
            CElementVector actions(mHelper->getElementFactory());
            pattern->collectActions(actions);
            for (AElement* action : actions) {
                action->setX(action->getX() + action->getFFX());
                action->setFFX(0.0F);
            }
            pattern->reverseDirection(0.0F, 0.0F, 0.0F, false, false);
        }
        result = mCurrent->elongatePattern(pattern, i) && result;
        if (mirrored)
            pattern->reverseDirection(0.0F, 0.0F, 0.0F, false, false);
        // Follows the turn back, so the check sees the stitches in their final direction.
        for (std::int32_t s = 0; s < pattern->getChildCount(); ++s)
            result = mHelper->splitTwoStitches(pattern->getChildByNumber(s)) && result;
    }
    return result;
}

// --- CSwcEditorElongationByIntegerOnly --------------------------------------------------------

bool CSwcEditorElongationByIntegerOnly::executeAll()
{
    const RcElementPtr combination = mHelper->getCombination();
    if (!combination)
        return false;
    bool result = true;
    for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
        const RcElementPtr pattern = combination->getChildByNumber(i);
        // A mirrored pattern is turned for the work and turned back afterwards. Both turns also
        // happen when the repeat is skipped, so they cancel out.
        const bool mirrored = mirroredVertically(*mHelper, pattern);
        if (mirrored)
            pattern->reverseDirection(0.0F, 0.0F, 0.0F, false, false);
        // Tested first so that a pattern which already carries its factor keeps its stitches.
        if (!isPatternElongated(pattern, i))
            result = elongate(pattern, i, intOf(pattern->getProperty(PARI::SEW_ELONGATION_FACTOR), 1)) && result;
        if (mirrored)
            pattern->reverseDirection(0.0F, 0.0F, 0.0F, false, false);
    }
    return result;
}

bool CSwcEditorElongationByIntegerOnly::elongate(const RcElementPtr& pattern, std::int32_t, std::int32_t factor)
{
    // A factor of 1 or less touches neither the stitches nor the stored multipliers.
    if (factor <= 1)
        return true;
    bool result = true;
    for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
        const RcElementPtr segment = pattern->getChildByNumber(s);
        double ignored = 0.0;
        result = mHelper->restoreSourceStitches(segment, ignored) && result;
        // 0 marks the segment as restored but not yet repeated. As the factor is at least 2 here,
        // isPatternElongated() cannot take such a segment as done.
        if (auto* held = dynamic_cast<CSegment*>(segment.get()))
            held->setRepeatMultiplier(0);
    }
    // A second loop, so that all segments are back at their source before the first one is
    // repeated.
    for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
        const RcElementPtr segment = pattern->getChildByNumber(s);
        const std::int32_t style = intOf(segment->getProperty(PARI::SEW_ELONGATION_STYLE), 2);
        if (style == 1)
            result = repeatSatin(segment, factor) && result;
        else if (style == 2)
            result = repeatStitches(segment, factor) && result;
        // Segments of other styles are not repeated but get the factor too, because
        // isPatternElongated() expects it on every segment.
        if (auto* held = dynamic_cast<CSegment*>(segment.get()))
            held->setRepeatMultiplier(factor);
    }
    return result;
}

bool CSwcEditorElongationByIntegerOnly::repeatStitches(const RcElementPtr& segment, std::int32_t factor)
{
    const std::int32_t count = segment->getChildCount();
    if (count < 2)
        return true;
    bool result = true;
    const RcElementPtr last = segment->getChildByNumber(count - 1);
    // The shift is added before the split, so it is spread evenly over the pieces of the last
    // stitch.
    last->setX(static_cast<float>(last->getX() + mHelper->getReferenceX()));
    // From the end, so that the indexes still to come stay where they are.
    for (std::int32_t i = count - 1; i >= 1; --i) {
        const RcElementPtr stitch = segment->getChildByNumber(i);
        result = mHelper->splitIntoPieces(segment, i, factor, stitch->getX() / factor, stitch->getY() / factor) && result;
    }
    return result;
}

bool CSwcEditorElongationByIntegerOnly::repeatSatin(const RcElementPtr& segment, std::int32_t factor)
{
    const std::int32_t c = segment->getChildCount();
    if (c < 2)
        return true;
    // The upper bound for whole pairs behind the first stitch. Both 6 and 7 children give 4, hence
    // the pairs (1, 2) and (3, 4); what follows them is not repeated.
    const std::int32_t pairsEnd = c - (c % 2) - 2;
    std::int32_t p = -1, s = -1;
    // The edit commands address stitches by index, so a segment outside the combination is refused
    // before anything is changed.
    if (!mHelper->indexesOf(segment.get(), p, s))
        return false;
    bool result = true;
    const RcElementPtr end = segment->getChildByNumber(c - 1);
    end->setX(static_cast<float>(end->getX() + mHelper->getReferenceX()));
    // From the last pair back: each pair is followed by factor - 1 more,
    // each advancing by the pair's Y over the factor.
    std::int32_t last = 1;
    // Ends on the first stitch of the last pair, which is always odd: 3 for a bound of 4. Below 4
    // children the loop after it finds no pair.
    while (last + 2 <= pairsEnd)
        last += 2;
    for (std::int32_t i = last; i >= 1 && i + 1 <= pairsEnd; i -= 2) {
        const RcElementPtr zig = segment->getChildByNumber(i);
        const RcElementPtr zag = segment->getChildByNumber(i + 1);
        // X keeps the full width of the zigzag and only Y is divided: 0.6 with factor 3 gives 0.2.
        // The values are read before the position is set, as the copies need them as well.
        const double zigX = zig->getX(), zigY = zig->getY() / factor;
        const double zagX = zag->getX(), zagY = zag->getY() / factor;
        result = mHelper->setActionPosition(p, s, i, zigX, zigY) && result;
        result = mHelper->setActionPosition(p, s, i + 1, zagX, zagY) && result;
        for (std::int32_t k = 1; k < factor; ++k) {
            // Each new pair goes directly behind the ones before it: from i = 3 with factor 3 they
            // land at 5 and 7. addElement() makes a stitch at (0, 0), so its position must be set
            // right after.
            const std::int32_t at = i + 2 * k;
            result = mHelper->addElement(p, s, at, zig->getPropertySet(), false) && result;
            result = mHelper->setActionPosition(p, s, at, zigX, zigY) && result;
            result = mHelper->addElement(p, s, at + 1, zag->getPropertySet(), false) && result;
            result = mHelper->setActionPosition(p, s, at + 1, zagX, zagY) && result;
        }
    }
    return result;
}

bool CSwcEditorElongationByIntegerOnly::isPatternElongated(const RcElementPtr& pattern, std::int32_t) const
{
    // Every segment has to carry the pattern's factor. An element that is not a CSegment counts as
    // 1, and a pattern without segments counts as elongated.
    const std::int32_t factor = intOf(pattern->getProperty(PARI::SEW_ELONGATION_FACTOR), 1);
    for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
        const auto* held = dynamic_cast<const CSegment*>(pattern->getChildByNumber(s).get());
        const std::int32_t applied = held != nullptr ? held->getRepeatMultiplier() : 1;
        if (applied != factor)
            return false;
    }
    return true;
}

bool CSwcEditorElongationByIntegerOnly::isSegmentElongated(const RcElementPtr& pattern, std::int32_t) const
{
    // Judges by the stitches instead of the stored multiplier. Factor 3 requires 2 unmarked
    // stitches behind the first one, or 4 from index 2 on for satin. Segments with fewer than two
    // stitches are not judged, nor is any with a factor below 1.
    const std::int32_t factor = intOf(pattern->getProperty(PARI::SEW_ELONGATION_FACTOR), 1);
    for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
        const RcElementPtr segment = pattern->getChildByNumber(s);
        if (factor < 1 || segment->getChildCount() < 2)
            continue;
        const std::int32_t style = intOf(segment->getProperty(PARI::SEW_ELONGATION_STYLE), 2);
        std::int32_t count = 0;
        for (std::int32_t a = style == 1 ? 2 : 1; a < segment->getChildCount(); ++a)
            count += segment->getChildByNumber(a)->isMarked() ? 0 : 1;
        if (count != (style == 1 ? 2 * factor - 2 : factor - 1))
            return false;
    }
    return true;
}

} // namespace USP

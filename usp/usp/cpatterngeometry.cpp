// The pattern's geometry: the summary of its segments, the extreme steps,
// the centring in the machine range, ascender and descender, and sewing the
// pattern backwards.

#include "usp/usp/cpattern.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/caction.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/patternvalues.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace USP {

using namespace patternvalues;

namespace {

    // Hands back a borrowed pointer and yields null for a null segment or a child that is no
    // CAction, so callers test the result before they use it.
    CAction* actionOf(const AElement* segment, std::int32_t index)
    {
        return segment != nullptr ? dynamic_cast<CAction*>(segment->getChildByNumber(index).get()) : nullptr;
    }

} // namespace

// Ignores its argument: the running X starts anew from the first segment's first absolute X. Each
// segment measures itself first, then its figures are folded into the pattern's. On a failing
// segment or a child that is no AAdvancedElement it returns false at once and leaves the figures
// half gathered, so the results count only after true.
bool CPattern::computeExtents(double&)
{
    boundingRect().clear();
    setExtentFigure1(0.0F);
    setExtentFigure4(0.0F);
    setExtentFigure8(0.0F);
    for (EExtentFigure figure : { eExtentMinX, eExtentMaxX, eExtentMinFFX, eExtentMaxFFX, eExtentMinY, eExtentMaxY })
        setExtentFigure(figure, 0.0F);
    setHasSkippedAction(false);
    CExtentPoint offset;
    float previousLastY = 0.0F;
    double speed = 0.0;
    if (valueOf(getProperty(PARI::SEW_MAX_SPEED), speed))
        setMaxSpeed(toInt(speed));

    double runningX = 0.0;
    bool skipped = false;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        auto* segment = dynamic_cast<AAdvancedElement*>(getChildByNumber(i).get());
        if (segment == nullptr)
            return false;
        // One variable goes through the segments in turn, so only the first of them may seed it.
        if (i == 0)
            runningX = segment->getFirstAbsoluteX();
        if (!segment->computeExtents(runningX))
            return false;
        if (i == 0)
            setStartPoint(segment->getStartPoint());
        // The slowest segment sets the pace: with 800 from the property and segments at 1000 and
        // 600, the pattern ends at 600.
        setMaxSpeed(std::min(getMaxSpeed(), segment->getMaxSpeed()));
        // Measures the Y jump between the end of the previous segment and the start of this one.
        // The first segment is compared with 0. Figure 8 keeps the largest of these jumps and of
        // the segments' own figure 8.
        const float gap = std::fabs(previousLastY - segment->getFirstAbsoluteY());
        if (gap > getExtentFigure8())
            setExtentFigure8(gap);
        // The box is moved by the sum of the end points of the earlier segments. If the first
        // segment ends at (2, 10), the second one's box is shifted by 2 in X and 10 in Y before it
        // is united.
        CExtent box;
        box.assignNormalised(segment->getBoundingRect());
        box.translate(offset);
        boundingRect().unite(box);
        if (segment->getExtentFigure1() > getExtentFigure1())
            setExtentFigure1(segment->getExtentFigure1());
        if (segment->getExtentFigure4() > getExtentFigure4())
            setExtentFigure4(segment->getExtentFigure4());
        if (segment->getExtentFigure8() > getExtentFigure8())
            setExtentFigure8(segment->getExtentFigure8());
        if (segment->getExtentFigure7() > getExtentFigure7())
            setExtentFigure7(segment->getExtentFigure7());
        // The first segment replaces the zeros set above instead of being compared with them;
        // otherwise a pattern lying wholly between 2 and 4 would report a minimum of 0.
        const auto widen = [&](EExtentFigure low, EExtentFigure high, float segmentLow, float segmentHigh, float ownLow,
                               float ownHigh) {
            setExtentFigure(low, i == 0 ? segmentLow : std::min(ownLow, segmentLow));
            setExtentFigure(high, i == 0 ? segmentHigh : std::max(ownHigh, segmentHigh));
        };
        widen(eExtentMinX, eExtentMaxX, segment->getExtentFigure0(), segment->getExtentFigure2(), getExtentFigure0(),
            getExtentFigure2());
        widen(eExtentMinFFX, eExtentMaxFFX, segment->getExtentFigure3(), segment->getExtentFigure5(),
            getExtentFigure3(), getExtentFigure5());
        widen(eExtentMinY, eExtentMaxY, segment->getExtentFigure6(), segment->getExtentFigure9(), getExtentFigure6(),
            getExtentFigure9());
        // Must come after the box was placed, because a segment's own end point shifts its
        // successors and not itself.
        offset.add(segment->getEndPoint());
        skipped = skipped || segment->hasSkippedAction();
        previousLastY = segment->getLastAbsoluteY();
    }
    setHasSkippedAction(skipped);
    // The start point's X is added but its Y is not: a start X of 1 and summed ends of (3, 20)
    // give the end point (4, 20).
    setEndPoint(CExtentPoint(offset.getX() + getStartPoint().getX(), offset.getY()));
    return true;
}

void CPattern::findCoordinateExtremaX(double& nearestNegative, double& smallestPositive, double& mostNegative,
    double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex)
{
    combineExtrema(false, nearestNegative, smallestPositive, mostNegative, largestPositive, fromIndex, segmentIndex);
}

void CPattern::findCoordinateExtremaY(double& nearestNegative, double& smallestPositive, double& mostNegative,
    double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex)
{
    combineExtrema(true, nearestNegative, smallestPositive, mostNegative, largestPositive, fromIndex, segmentIndex);
}

// Shared by the X and Y searches. The four references are both input and output: the caller's
// values are narrowed or widened by what the segments report, so a caller can gather over several
// calls.
void CPattern::combineExtrema(bool y, double& nearestNegative, double& smallestPositive, double& mostNegative,
    double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex)
{
    // These carry over from one segment to the next, which is harmless to the result since they
    // are merged by minimum and maximum. Once a segment has been asked, nearestNegative is at
    // least -100 and smallestPositive at most 100, even if the segment changed nothing.
    double a = -100.0, b = 100.0, c = 0.0, d = 0.0;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        AElement* segment = segmentAt(i, __LINE__);
        if (segment == nullptr)
            continue;
        if (y)
            segment->findCoordinateExtremaY(a, b, c, d, fromIndex, segmentIndex);
        else
            segment->findCoordinateExtremaX(a, b, c, d, fromIndex, segmentIndex);
        nearestNegative = std::max(nearestNegative, a);
        smallestPositive = std::min(smallestPositive, b);
        mostNegative = std::min(mostNegative, c);
        largestPositive = std::max(largestPositive, d);
    }
}

// Both arguments are ignored; the chain starts at 0. Each segment receives the value its
// predecessor returned, and the flag tells it whether another segment follows. Centring comes
// first because it changes the X steps the segments then work from. Without segments the result is
// 0.
double CPattern::copyActionsShifted(double, bool)
{
    centreInMachineRange();
    double value = 0.0;
    const std::int32_t n = getChildCount();
    for (std::int32_t i = 0; i < n; ++i) {
        if (AElement* segment = segmentAt(i, __LINE__))
            value = segment->copyActionsShifted(value, i < n - 1);
    }
    return value;
}

// Shifts the pattern just far enough to lie inside the range rather than to its middle. The
// positions are found by summing the steps, and only the first and last action are rewritten.
void CPattern::centreInMachineRange()
{
    // These limits hold when the range parameter has no value.
    double lo = -4.5;
    double hi = 4.5;
    const PARI::CParameterPtr range = PARI::getParameter(PARI::SEW_MACHINE_RANGE_X);
    if (range.hasValue()) {
        limitOf(range->getMinValue(), lo);
        limitOf(range->getMaxValue(), hi);
        if (lo >= hi)
            return;
    }
    double s = 0.0;
    double low = 10000.0;
    double high = -10000.0;
    CAction* first = nullptr;
    CAction* last = nullptr;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        for (std::int32_t k = 0; segment != nullptr && k < segment->getChildCount(); ++k) {
            CAction* action = actionOf(segment, k);
            if (action == nullptr)
                continue;
            // First is taken from the first segment alone and last from the final segment alone.
            // If either segment has no action, the pointer stays null and the pattern is not
            // moved.
            if (i == 0 && first == nullptr)
                first = action;
            if (i == getChildCount() - 1)
                last = action;
            // Steps are relative, so the position is the running sum of fabric feed and X over all
            // segments.
            s += static_cast<double>(action->getFFX()) + static_cast<double>(action->getX());
            low = std::min(low, s);
            high = std::max(high, s);
        }
    }
    // Rounding keeps float noise from looking like a breach of the limits. Without any action low
    // stays 10000 and high -10000, neither test below applies and the shift remains 0.
    low = roundTo(low, 0.001);
    high = roundTo(high, 0.001);
    double shift = 0.0;
    if (low < lo)
        shift = lo - low;
    else if (high > hi)
        shift = hi - high;
    // A pattern wider than the range stays where it is.
    if (std::fabs(shift) < 0.001 || hi - lo + 0.001 <= high - low || first == nullptr || last == nullptr)
        return;
    // As steps are relative, changing the first one moves the positions after it, and the last
    // step takes the shift back so that the total stays the same. With limits -4.5 and 4.5 and a
    // low of -5.0, the first step gains 0.5 and the last loses 0.5. For a single action the two
    // cancel out.
    first->setX(static_cast<float>(static_cast<double>(first->getX()) + shift));
    last->setX(static_cast<float>(static_cast<double>(last->getX()) - shift));
}

// With a shifted baseline this is the part of the box right of the start point, otherwise the
// whole width. For a box from -2 to 6 and a start X of 1 it gives 5, and getDescender gives the
// remaining 3 unless a baseline position is set.
double CPattern::getAscender()
{
    const CExtent box = getBoundingRect();
    if (valueOr(getProperty(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE), 0.0) != 0.0)
        return static_cast<double>(box.getRight()) - static_cast<double>(getStartPoint().getX());
    return box.width();
}

// An explicit baseline position wins over the value derived from the box, even when the baseline
// is marked as shifted.
double CPattern::getDescender()
{
    double baseline = 0.0;
    if (valueOf(getProperty(PARI::SEW_BASELINE_POSITION), baseline))
        return baseline;
    if (valueOr(getProperty(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE), 0.0) != 0.0)
        return static_cast<double>(getStartPoint().getX() - getBoundingRect().getLeft());
    return 0.0;
}

// All four results are X values: the left and right of the united box, then figures 0 and 2, the
// lowest and highest X taken from the segments.
void CPattern::getExtentCorners(double& a, double& b, double& c, double& d)
{
    const CExtent box = getBoundingRect();
    a = box.getLeft();
    b = box.getRight();
    c = getExtentFigure0();
    d = getExtentFigure2();
}

bool CPattern::getExtentX(double& out)
{
    const CExtent box = getBoundingRect();
    out = static_cast<double>(box.getRight() - box.getLeft());
    return true;
}

// Works as a toggle and ignores its arguments. The first call merges the feed into X, turns each
// segment and then their order; the next call undoes this by rebuilding the actions from the kept
// copies instead of calculating backwards.
void CPattern::reverseDirection(float, float, float, bool, bool)
{
    const std::int32_t n = getChildCount();
    if (mReversed) {
        reverseSegmentOrder();
        for (std::int32_t i = 0; i < n; ++i) {
            AElement* segment = segmentAt(i, __LINE__);
            if (segment == nullptr)
                continue;
            // The reversed actions are thrown away and replaced by the action copies, so a segment
            // without copies ends up empty.
            segment->clearChildren();
            for (std::int32_t k = 0; k < segment->getActionCopyCount(); ++k) {
                if (const RcElementPtr copy = segment->getActionCopy(k)) {
                    // A fresh deep copy is added, which leaves the kept one untouched for a later
                    // restore.
                    const RcElementPtr twin = copy->makeDeepCopy();
                    if (twin)
                        segment->addChild(twin.get());
                }
            }
        }
        mReversed = false;
        return;
    }
    // The fabric feed goes into X, and every segment but the last ends
    // where it started; its displacement moves on to the next one.
    double carry = 0.0;
    for (std::int32_t j = 0; j < n; ++j) {
        AElement* segment = segmentAt(j, __LINE__);
        const std::int32_t count = segment != nullptr ? segment->getChildCount() : 0;
        for (std::int32_t k = 0; k < count; ++k) {
            CAction* action = actionOf(segment, k);
            if (action == nullptr)
                continue;
            double x = static_cast<double>(action->getX()) + static_cast<double>(action->getFFX());
            if (k == 0)
                x += carry;
            action->setX(static_cast<float>(x));
            action->setFFX(0.0F);
            // Carry restarts at each segment's first action and then sums its steps. Steps 1 and 2
            // give a carry of 3, so the last step becomes -1 and the segment sums to 0; a
            // following first step of 4 becomes 7.
            carry = k == 0 ? static_cast<double>(action->getX()) : carry + static_cast<double>(action->getX());
            if (k == count - 1 && j < n - 1)
                action->setX(static_cast<float>(static_cast<double>(action->getX()) - carry));
        }
    }
    // The first action of each segment, and past the last one the first
    // segment's again.
    struct CFirst {
        float ffx = 0.0F;
        float y = 0.0F;
        float x = 0.0F;
    };
    // Gathered before any segment is turned, because segment j needs the first action of segment j
    // + 1. The extra entry lets the last segment look up its successor without a special case and
    // keeps firsts[0] valid when there are no segments. A segment without a first action leaves
    // zeros.
    std::vector<CFirst> firsts(static_cast<std::size_t>(n) + 1);
    for (std::int32_t j = 0; j < n; ++j) {
        if (const CAction* action = actionOf(getChildByNumber(j).get(), 0))
            firsts[static_cast<std::size_t>(j)] = { action->getFFX(), action->getY(), action->getX() };
    }
    firsts[static_cast<std::size_t>(n)] = firsts[0];
    double finalize = 1.0;
    // Needs an explicit 0 in the property; a missing value counts as finalising.
    const bool keepsOpen = valueOf(getProperty(PARI::SEW_FINALIZE_PATTERN), finalize) && finalize == 0.0
        && !hasProperty(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
    const bool sibling = getProperty(PARI::SEW_PATTERN_SIBLING_INDEX).hasValue();
    bool finalise = true;
    for (std::int32_t j = 0; j < n; ++j) {
        AElement* segment = segmentAt(j, __LINE__);
        if (segment == nullptr)
            continue;
        // Once cleared, the flag stays cleared for the rest of the loop. With a sibling index this
        // starts at the first segment that has actions, without one it concerns the last segment
        // alone.
        if (keepsOpen && (sibling || j == n - 1) && segment->getChildCount() > 0)
            finalise = false;
        const CFirst& next = firsts[static_cast<std::size_t>(j) + 1];
        segment->reverseDirection(next.x, next.ffx, next.y, finalise, mReversed);
    }
    // The order is turned last, since the loop above pairs each segment with its successor by the
    // former index.
    reverseSegmentOrder();
    mReversed = true;
}

// Serves both directions of reverseDirection, as a second call brings the former order back. The
// segments are moved first, then each one's references are resolved against the place it held
// before.
void CPattern::reverseSegmentOrder()
{
    reverseChildren(false);
    std::int32_t pattern = -1, segmentIndex = -1, action = -1;
    getElementIndexes(pattern, segmentIndex, action);
    const std::int32_t n = getChildCount();
    for (std::int32_t i = 0; i < n; ++i) {
        AElement* segment = segmentAt(i, __LINE__);
        if (segment == nullptr)
            continue;
        CElementPointer former(getParent(), false);
        // The segment now at i was at n - i - 1: with three segments, the one now at 0 came from
        // 2.
        former.setIndexes(pattern, n - i - 1, action);
        segment->resolveReferenceInformation(former, false, true);
    }
    mSegmentOrderReversed = !mSegmentOrderReversed;
}

} // namespace USP

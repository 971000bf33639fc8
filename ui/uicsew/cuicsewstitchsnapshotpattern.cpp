/*
 * Turns the stitch records of one sewing pattern into points and draws them on a widget, straight
 * or through a view. Records hold relative offsets; buildPoints sums them into absolute points,
 * and the measuring, position and drawing code starts from that list, so a change there moves
 * extents, markers and lines together. drawStitches and drawInView each fill a CDrawStyle from
 * their own settings and pass it to drawWith, which does the painting for both. The segment model
 * draws the same pattern with one segment picked out, by way of drawSegment or a view. Selection,
 * current segment and current stitch are read from the owner at each use, while setPatternStitches
 * supplies the segments and flags and has to run before points can be built.
 */
#include "ui/uicsew/cuicsewstitchsnapshotpattern.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace UICSew {

namespace {
    constexpr TColour kBlue = rgb(0, 0, 255);
    constexpr TColour kDarkRed = rgb(191, 0, 0);
    constexpr TColour kBlack = rgb(0, 0, 0);
    constexpr TColour kWhite = rgb(255, 255, 255);
    constexpr TColour kSegmentBlue = rgb(0, 0, 187);

    // A dash pattern of the kit's lines: on pixels, then off pixels, from
    // the lowest bit.
    std::uint32_t dashes(int on, int every)
    {
        // dashes(2, 4) sets bits 0, 1, 4, 5 and so on, which gives 0x33333333. With a period of 6
        // the word does not divide evenly: dashes(3, 6) ends with bits 30 and 31 set. The period
        // must not be zero.
        std::uint32_t bits = 0;
        for (int i = 0; i < 32; ++i)
            if (i % every < on)
                bits |= 1u << i;
        return bits;
    }

    // Layer 0 reads the default value and any other number the temporary one. A missing parameter,
    // a missing value and an empty value all come back as null, so callers need a single test
    // before checking the type.
    PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter, std::int32_t layer)
    {
        if (!parameter)
            return nullptr;
        PARI::CVariant* v = parameter->getValue(layer == 0 ? PARI::LAYER_DEFAULT : PARI::LAYER_TEMP);
        return v != nullptr && !v->isEmpty() ? v : nullptr;
    }

    // The half size is measured from the centre, so a half of 4 gives a box from p.x - 4 to p.x +
    // 4.
    void circle(PegScreen* screen, const PegPoint& p, int half, int border, TColour edge, TColour fill)
    {
        screen->ellipse(
            PegRect(p.x - half, p.y - half, p.x + half, p.y + half), PegColor(edge, fill, PegColor::fill), border);
    }
} // namespace

// How one drawing of the pattern looks: on a widget or through a view.
struct CUICSewStitchSnapshotPattern::CDrawStyle {
    // Makes drawWith build the points in mode 1, with the balance of the kept segments, and turns
    // off the red colour for unsuitable coordinates.
    bool balanced = false;
    bool multi = false;
    // Set by drawStitches only. Drawing through a view leaves it false, because there the line
    // style already takes the multi-move into account.
    bool multiOverride = false;
    // The type-44 joining line asks for the widget's or view's multi-move
    // flag alone, not for the parameter.
    bool joinLine = false;
    bool singleRepetition = false;
    // Replaces the stitches, the joining line, the circles and the current-stitch marker, even if
    // no bitmap is found for the type.
    bool iconWanted = false;
    // Centres the icon on the stitches' extent instead of on the widget.
    bool iconOnExtent = false;
    bool crosses = false;
    bool penetrationCircles = false;
    bool currentMarker = false;
    bool detail = false;
    // The colour and width of a line of the segment, before the overrides.
    std::function<void(std::int32_t segment, TColour& colour, int& width)> lineStyle;
    // Draws the insertion marker over the points, when wanted.
    std::function<void(const TPoints& points, const CStitchMapping& mapping)> insertionMarker;
};

// ---- the segment presentation model

CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CSegmentPresentationModel(
    float segmentIndex, CUICSewStitchSnapshotPattern* pattern)
    : mSegmentIndex(segmentIndex)
    , mPattern(pattern)
{
    // The model holds its own reference to the pattern, as it may be drawn after others have let
    // go of theirs; the destructor gives it back.
    if (mPattern != nullptr)
        mPattern->addRef();
    UIF::assignReference(mDrawer, new CDrawer(this));
}

CUICSewStitchSnapshotPattern::CSegmentPresentationModel::~CSegmentPresentationModel()
{
    // The drawer reaches the pattern through this model, so it goes before the pattern's reference
    // is released.
    UIF::dropReference(mDrawer);
    if (mPattern != nullptr)
        mPattern->release();
}

// Draws nothing for a thing that is no CUIFWidget, for a model without a pattern, or for a widget
// styled to show ranges only.
void CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CDrawer::drawDirect(PegThing* thing)
{
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
    CUICSewStitchSnapshotPattern* pattern = mModel->mPattern;
    if (widget == nullptr || pattern == nullptr || (widget->getStyle() & PreviewStyle::kRangesOnly) != 0)
        return;
    const auto segment = static_cast<std::int32_t>(mModel->mSegmentIndex);
    if (CUICSewStitchView* view = CUICSewStitchView::findView(widget->getName())) {
        // The highlight has to be in the view before drawing starts, since the line style of
        // drawInView compares each segment with it in highlight mode 3.
        view->highlightSegment = segment;
        pattern->drawThroughView(*widget, *view);
        return;
    }
    // Leaves a margin of 2 pixels, or 3 with emphasis, between the fitted stitches and the
    // widget's edge.
    const int shrink = 2 + ((widget->getStyle() & PreviewStyle::kEmphasis) != 0 ? 1 : 0);
    const PegRect r = widget->outerRect();
    // The zeros are used as they are when the pattern has no points, because getExtents then
    // leaves its arguments alone.
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    // Measures a single repetition, since drawSegment draws just one; both also take the balance
    // from the same style bit, so the fit matches what is drawn.
    pattern->getExtents(minX, maxX, minY, maxY, (widget->getStyle() & PreviewStyle::kBalanced) != 0, true);
    CStitchMapping mapping;
    mapping.fit(minX, minY, maxX, maxY, r.left + shrink, r.top + shrink, r.right - shrink, r.bottom - shrink, true);
    pattern->drawSegment(segment, mapping, *widget);
}

// ---- the pattern preview

CUICSewStitchSnapshotPattern::CUICSewStitchSnapshotPattern(
    CUICSewStitchSnapshotCombination* owner, const SWCI::RcSewPatternStitchesPtr& list)
    : mOwner(owner)
{
    ZEL_ASSERT(owner != nullptr);
    // The layer must be known before setPatternStitches runs, which reads the parameters from it.
    // Without an owner it is 2, which valueOf reads as the temporary layer.
    mParameterLayer = owner != nullptr ? owner->getParameterLayer() : 2;
    setPatternStitches(list);
}

CUICSewStitchSnapshotPattern::~CUICSewStitchSnapshotPattern() = default;

// Merges the list into the segments already held instead of replacing them: a segment with a known
// index takes the old one's place, a new index is appended, and indexes absent from the list stay.
// A null list changes nothing.
void CUICSewStitchSnapshotPattern::setPatternStitches(const SWCI::RcSewPatternStitchesPtr& list)
{
    ZEL_ASSERT(list);
    if (!list)
        return;
    mPatternIndex = list->getPatternIndex();
    mRepeatCount = list->getPatternRepeatCount();
    PARI::CRwParamSet& parameters = list->getParameter();
    auto read = [&](PARI::PARAM_ID id) { return valueOf(parameters.getParameter(id), mParameterLayer); };
    const PARI::CVariant* sideway = read(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
    mSidewayMotion = sideway != nullptr && sideway->isBool() && sideway->getBool();
    // Turnable again once the list no longer moves sideways.
    mRotatable = !mSidewayMotion;
    // Overrides the count from the list, so a pattern that moves sideways is built once even if
    // its count is 0 or more than 1.
    if (mSidewayMotion)
        mRepeatCount = 1;
    const PARI::CVariant* finalize = read(PARI::SEW_FINALIZE_PATTERN);
    // A missing or non-boolean value counts as true here, whereas the sideways and penetration
    // flags fall back to false.
    mFinalize = finalize != nullptr && finalize->isBool() ? finalize->getBool() : true;
    const PARI::CVariant* show = read(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT);
    mShowPenetrationPoints = show != nullptr && show->isBool() && show->getBool();
    const PARI::CVariant* type = read(PARI::SEW_PATTERN_TYPE);
    // Type 4 stands in when the parameter is missing or not numeric.
    mPatternType = type != nullptr && type->isNumeric() ? type->getInt() : 4;
    for (const SWCI::RcSewSegmentStitchesPtr& segment : list->getSegments()) {
        if (!segment)
            continue;
        auto same = std::find_if(mSegments.begin(), mSegments.end(),
            [&](const SWCI::RcSewSegmentStitchesPtr& s) { return s->getSegmentIndex() == segment->getSegmentIndex(); });
        // Replacing in place keeps the segment's position, which matters because buildPoints pairs
        // mSegments and mKeptSegments by position.
        if (same != mSegments.end())
            *same = segment;
        else
            mSegments.push_back(segment);
    }
    // Only an empty set is filled, so the first list becomes the balance reference and later lists
    // leave it alone until keepBalancedSegments changes it.
    if (mKeptSegments.empty())
        mKeptSegments = mSegments;
    // Comes last, so that whoever reacts finds the flags, the type and the segments already
    // updated.
    notifyChanged();
}

std::int32_t CUICSewStitchSnapshotPattern::getRepetitions(bool singleRepetition) const
{
    if (singleRepetition)
        return 1;
    // A count of 0 is not taken literally: it becomes 50 repetitions once the screens are built,
    // and 10 before that.
    if (mRepeatCount != 0)
        return mRepeatCount;
    return CUICSewSettings::screensBuilt ? 50 : 10;
}

// Walks pattern repetitions, segments, segment repetitions and records, in that order, adding each
// offset to a running position. The start itself is not a point: with start 0 and offsets 1000 and
// 500 the points lie at 1000 and 1500. Mode 1 swaps each stitch's own balance for the kept one.
void CUICSewStitchSnapshotPattern::buildPoints(
    std::int32_t mode, bool singleRepetition, std::int32_t startX, std::int32_t startY, TPoints& out)
{
    out.clear();
    out.reserve(300);
    // With nothing kept there is no balance to borrow, so the plain points are built instead of
    // none.
    if (mode == 1 && mKeptSegments.empty())
        mode = 0;
    const std::int32_t repetitions = getRepetitions(singleRepetition);
    const bool readsTemp = mParameterLayer == 2;
    std::int64_t x = startX;
    std::int64_t y = startY;
    // The sum runs in 64 bits and only the stored copy is clamped, so a position beyond the 32-bit
    // range does not distort the points that follow it.
    auto keep
        = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    for (std::int32_t rep = 0; rep < repetitions; ++rep) {
        for (std::size_t n = 0; n < mSegments.size(); ++n) {
            const SWCI::CSewSegmentStitches& own = *mSegments[n];
            const SWCI::CSewSegmentStitches* kept
                = mode == 1 && n < mKeptSegments.size() ? mKeptSegments[n].get() : nullptr;
            // A segment without a kept partner ends this repetition of the pattern, leaving out
            // the segments after it as well; the next repetition then carries on from the position
            // reached.
            if (mode == 1 && kept == nullptr)
                break;
            for (std::int32_t j = 0; j < own.getSegmentRepeatCount(); ++j) {
                std::size_t count = own.getRecordCount();
                // The kept segment may have fewer records than the current one, and both are read
                // with the same index.
                if (kept != nullptr)
                    count = std::min(count, kept->getRecordCount());
                for (std::size_t i = 0; i < count; ++i) {
                    const auto& stitch = own.getRecord(i);
                    if (kept != nullptr) {
                        const auto& k = kept->getRecord(i);
                        // Takes out the stitch's own balance and puts in the kept one: an offset
                        // of 1000 with own balance 200 and kept balance 50 moves x by 850.
                        x += std::int64_t(stitch.getXOffset()) + k.getXBalanceOffset() - stitch.getXBalanceOffset();
                        y += std::int64_t(stitch.getYOffset()) + k.getYBalanceOffset() - stitch.getYBalanceOffset();
                    } else {
                        x += stitch.getXOffset();
                        y += stitch.getYOffset();
                    }
                    CStitchPoint p;
                    // This is the position in mSegments, not the segment's own index.
                    p.segment = static_cast<std::int32_t>(n);
                    p.repetition = j;
                    // The first record of each segment pass is never a skip, so the line leading
                    // into it is drawn.
                    p.isSkip = stitch.isSkip() && i != 0;
                    // Suitability is asked of the stitch only for plain points on the temporary
                    // layer; in the other cases the point counts as suitable and is not drawn red.
                    p.isSuitable = kept != nullptr || !readsTemp || stitch.isSuitableCoordinate();
                    p.isViewOnly = stitch.isViewOnlyCoordinate();
                    p.x = keep(x);
                    p.y = keep(y);
                    out.push_back(p);
                }
            }
        }
    }
    // Special types get three more points around the last one, or around the start if there is
    // none. A mark size of 2 gives c = 2000 and points at +1000 and -1000 in x and at +2000 in y.
    // They belong to the list like the others and so widen the extents.
    if (isSpecialType(mPatternType) && CUICSewSettings::screensBuilt
        && CUICSewStitchSnapshot::Settings::centreMarkSize > 0) {
        const std::int64_t c = std::int64_t(CUICSewStitchSnapshot::Settings::centreMarkSize) * 1000;
        const std::int64_t lx = out.empty() ? startX : out.back().x;
        const std::int64_t ly = out.empty() ? startY : out.back().y;
        for (const auto& [dx, dy] : { std::pair { c / 2, std::int64_t(0) }, { -c / 2, 0 }, { 0, c } }) {
            CStitchPoint p;
            p.x = keep(lx + dx);
            p.y = keep(ly + dy);
            out.push_back(p);
        }
    }
}

void CUICSewStitchSnapshotPattern::getEndPoint(std::int32_t& x, std::int32_t& y, bool singleRepetition)
{
    TPoints points;
    buildPoints(0, singleRepetition, mStartX, mStartY, points);
    x = points.empty() ? mStartX : points.back().x;
    y = points.empty() ? mStartY : points.back().y;
}

void CUICSewStitchSnapshotPattern::keepBalancedSegments(bool keep)
{
    // Clearing first means that passing false leaves no reference, and the next setPatternStitches
    // call then takes a new one.
    mKeptSegments.clear();
    if (keep)
        mKeptSegments = mSegments;
}

// Gives the highest repetition index, not the count: a segment repeated 3 times gives 2. Callers
// use it to cap the owner's current repetition. An unknown segment gives 0.
std::int32_t CUICSewStitchSnapshotPattern::getRepetitionsOfSegment(std::int32_t segmentIndex) const
{
    for (const SWCI::RcSewSegmentStitchesPtr& segment : mSegments)
        if (segment->getSegmentIndex() == segmentIndex)
            return std::max(0, segment->getSegmentRepeatCount() - 1);
    return 0;
}

void CUICSewStitchSnapshotPattern::getExtents(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY,
    std::int32_t& maxY, bool balanced, bool singleRepetition)
{
    TPoints points;
    buildPoints(balanced ? 1 : 0, singleRepetition, mStartX, mStartY, points);
    // Nothing to measure: what the caller holds stays.
    if (points.empty())
        return;
    // Seeded from the first point rather than from zero or the start, so the box encloses the
    // points alone.
    minX = maxX = points.front().x;
    minY = maxY = points.front().y;
    for (const CStitchPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
}

void CUICSewStitchSnapshotPattern::getExtentsFromStart(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY,
    std::int32_t& maxY, bool balanced, bool singleRepetition)
{
    // Fills in the start first, so a pattern without points yields a box of no size there instead
    // of leaving the caller's old values.
    minX = maxX = mStartX;
    minY = maxY = mStartY;
    getExtents(minX, maxX, minY, maxY, balanced, singleRepetition);
}

// Finds a stitch by counting the points of the wanted segment within one of its repetitions. The
// index starts at 0, so 2 means the third point, and a negative index means the first. If nothing
// matches, x and y stay 0. The first argument is not used.
void CUICSewStitchSnapshotPattern::getStitchPosition(
    std::int32_t, std::int32_t segmentIndex, std::int32_t stitchIndex, std::int32_t& x, std::int32_t& y)
{
    x = 0;
    y = 0;
    TPoints points;
    buildPoints(0, true, mStartX, mStartY, points);
    // The current repetition may be higher than this segment has, so it is capped to the last one.
    const std::int32_t repetition = std::min(mOwner->getCurrentRepetition(), getRepetitionsOfSegment(segmentIndex));
    std::int32_t seen = 0;
    const std::int32_t wanted = stitchIndex < 0 ? 0 : stitchIndex;
    for (const CStitchPoint& p : points) {
        if (p.segment != segmentIndex || p.repetition != repetition)
            continue;
        if (seen++ == wanted) {
            x = p.x;
            y = p.y;
            return;
        }
    }
}

bool CUICSewStitchSnapshotPattern::isSelectedPattern() const
{
    return mOwner->getSelectedPatternIndex() == mPatternIndex || mOwner->allPatternsSelected();
}

float CUICSewStitchSnapshotPattern::getValue() { return static_cast<float>(mOwner->getCurrentSegmentIndex()); }

bool CUICSewStitchSnapshotPattern::isSelected() { return isSelectedPattern(); }

void CUICSewStitchSnapshotPattern::setValue(float value)
{
    // Sends the choice on as a parameter and changes nothing here; getValue goes on reporting the
    // owner's current segment.
    sendInt(PARI::SEW_ELEMENT_SEGMENT_INDEX, static_cast<std::int32_t>(value));
}

UIF::CUIFPresentationModel* CUICSewStitchSnapshotPattern::getItemModel(float value)
{
    return new CSegmentPresentationModel(value, this);
}

// Gives one screen shift per needle, taken from the middle of each pair of range values. The pair
// 3.0 and 5.0 gives c = 4000, and at a factor of 1/100 with a source X of 0 the shift is 40, or
// -40 when rotated. A last value without a partner is ignored.
std::vector<std::int32_t> CUICSewStitchSnapshotPattern::needleOffsets(const CStitchMapping& mapping) const
{
    std::vector<std::int32_t> offsets;
    const std::optional<std::vector<double>> range = readDoubles(PARI::ZEL_NEEDLE_WIDTH_RANGE);
    const std::int64_t n = mapping.factorX();
    const std::int64_t den = mapping.scaleDenX == 0 ? 1 : mapping.scaleDenX;
    if (range)
        for (std::size_t i = 0; i + 1 < range->size(); i += 2) {
            const auto c = static_cast<std::int64_t>(std::llround(((*range)[i] + (*range)[i + 1]) / 2.0 * 1000.0));
            // Turned, the needles lie along the screen's Y axis, which runs
            // against the stitch X.
            const std::int64_t o
                = mapping.rotated ? -(c * n / den) : (c - mapping.sourceX) * n / den + n * mapping.sourceX / den;
            offsets.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(o, -30000, 30000)));
        }
    // At least one shift is needed, as the lines are drawn once per entry and an empty list would
    // draw none.
    if (offsets.empty())
        offsets.push_back(0);
    return offsets;
}

// Turns the widget's style bits into a CDrawStyle and leaves the painting to drawWith.
void CUICSewStitchSnapshotPattern::drawStitches(
    const CStitchMapping& mapping, UIF::CUIFWidget& widget, bool singleRepetition)
{
    const std::uint16_t style = widget.getStyle();
    const bool detail = (style & PreviewStyle::kDetail) != 0;
    const bool wide = (style & PreviewStyle::kMultiMove) != 0;
    const bool emphasis = (style & PreviewStyle::kEmphasis) != 0;
    const std::int32_t sel = mOwner->getSelectedPatternIndex();
    const std::int32_t curSeg = mOwner->getCurrentSegmentIndex();
    bool selected = isSelected();
    // Only a parameter that is present and false clears the selection; a missing one leaves it as
    // it was.
    if (const std::optional<bool> combination = readBool(PARI::SEW_MODE_IS_COMBINATION); combination && !*combination)
        selected = false;
    const bool markSelected = selected && !detail;

    CDrawStyle s;
    s.balanced = (style & PreviewStyle::kBalanced) != 0;
    s.multi = wide && readBool(PARI::SEW_MULTI_PATTERN_MOVE).value_or(false);
    s.multiOverride = s.multi;
    s.joinLine = wide;
    s.singleRepetition = singleRepetition;
    s.detail = detail;
    // Outside the detail style the widget must be shown and must not be named "self". A null name
    // is read as empty, because strcmp cannot take null.
    s.iconWanted = isSpecialType(mPatternType) && !s.balanced
        && (detail || (widget.isShown() && std::strcmp(widget.getName() ? widget.getName() : "", "self") != 0));
    s.iconOnExtent = (style & (PreviewStyle::kSelectionBand | PreviewStyle::kDetail)) != 0;
    s.crosses = detail && mShowPenetrationPoints;
    s.penetrationCircles = mShowPenetrationPoints && emphasis && !detail;
    s.currentMarker = emphasis;
    // The order decides the colour: a selected pattern is blue throughout, then comes the current
    // segment under emphasis, then the current-segment style with its fixed width of 2, and last
    // the normal line colour.
    s.lineStyle = [=, this](std::int32_t segment, TColour& colour, int& width) {
        if (markSelected) {
            colour = kBlue;
            width = wide ? 2 : 1;
        } else if (emphasis && sel == mPatternIndex && segment == curSeg && !detail) {
            colour = kBlue;
            width = wide ? 2 : 1;
        } else if ((style & PreviewStyle::kCurrentSegment) != 0 && segment == curSeg) {
            colour = kBlue;
            width = 2;
        } else {
            colour = Settings::lineColour;
            width = 1;
        }
    };
    const PegRect r = widget.outerRect();
    const bool beforeFirst = mOwner->isBeforeFirst();
    // Set for the selected pattern only. In detail the dashes run at the height of the first or
    // last point; otherwise they sit near the widget's top or bottom edge, whatever the points
    // are.
    if ((style & PreviewStyle::kInsertMarker) != 0 && sel == mPatternIndex)
        s.insertionMarker = [=](const TPoints& points, const CStitchMapping& m) {
            PegScreen* screen = PegThing::screen();
            if (detail) {
                if (points.empty())
                    return;
                const CStitchPoint& p = beforeFirst ? points.front() : points.back();
                const int y = m.toScreen(p.x, p.y).y;
                screen->patternLine(r.left + 3, y, r.right - 3, y, PegColor(kWhite, kWhite, 0), 4, dashes(3, 6));
            } else {
                const int y = beforeFirst ? r.top + 2 : r.bottom - 4;
                screen->patternLine(r.left + 3, y, r.right - 3, y, PegColor(kDarkRed, kDarkRed, 0), 3, dashes(2, 4));
            }
        };
    drawWith(mapping, widget, s);
}

// Does for a view what drawStitches does for a widget: colours, widths and markers come from the
// view's fields, and the widget supplies the area.
void CUICSewStitchSnapshotPattern::drawInView(UIF::CUIFWidget& widget, CUICSewStitchView& view)
{
    const std::int32_t sel = mOwner->getSelectedPatternIndex();
    const bool selectedPattern = sel == mPatternIndex;
    const bool all = mOwner->allPatternsSelected();
    CDrawStyle s;
    s.balanced = view.balanced;
    s.multi = view.multiMove && readBool(PARI::SEW_MULTI_PATTERN_MOVE).value_or(false);
    s.joinLine = view.multiMove;
    s.singleRepetition = view.patternRepetitions == 1;
    // Icon mode 1 shows the icon for every special pattern, mode 2 for the selected one only.
    s.iconWanted
        = isSpecialType(mPatternType) && !s.balanced && (view.iconMode == 1 || (view.iconMode == 2 && selectedPattern));
    s.iconOnExtent = true;
    s.crosses = mShowPenetrationPoints;
    s.currentMarker = view.markCurrentStitch;
    const bool multi = s.multi;
    const std::uint16_t index = mPatternIndex;
    // The view is captured by reference, which holds because the style is used up by drawWith
    // before this method returns. In highlight mode 1 a multi-move also covers the patterns after
    // the selected one: with 1 selected, pattern 3 is highlighted. Without a highlight colour
    // nothing is.
    s.lineStyle = [&view, selectedPattern, all, multi, sel, index](std::int32_t segment, TColour& colour, int& width) {
        const bool highlighted = view.highlightColour
            && ((view.highlightMode == 1 && (selectedPattern || all || (multi && sel < index)))
                || (view.highlightMode == 3 && segment == view.highlightSegment));
        colour = highlighted ? *view.highlightColour : view.lineColour;
        width = highlighted ? view.highlightWidth : view.lineWidth;
    };
    if (view.markerColour && selectedPattern) {
        const PegRect r = widget.outerRect();
        const bool beforeFirst = mOwner->isBeforeFirst();
        const TColour colour = *view.markerColour;
        const std::int32_t inset = view.markerInset;
        const bool vertical = view.mappingMode == 2;
        s.insertionMarker = [=](const TPoints&, const CStitchMapping&) {
            PegScreen* screen = PegThing::screen();
            const PegColor pen(colour, colour, 0);
            // In mapping mode 2 the marker is an upright line at the left or right edge; in the
            // other modes it lies along the top or bottom. The extra 2 makes room for the pen's
            // width.
            if (vertical) {
                const int x = beforeFirst ? r.left + inset : r.right - inset - 2;
                screen->patternLine(x, r.top + 5, x, r.bottom - 5, pen, 2, dashes(2, 4));
            } else {
                const int y = beforeFirst ? r.top + inset : r.bottom - inset - 2;
                screen->patternLine(r.left + 5, y, r.right - 5, y, pen, 2, dashes(2, 4));
            }
        };
    }
    drawWith(view.mapping, widget, s);
}

// Paints in layers, where later ones cover earlier ones: icon or lines, joining line, penetration
// circles, then either the insertion marker or the marks for the current stitch and sideways
// motion.
void CUICSewStitchSnapshotPattern::drawWith(const CStitchMapping& mapping, UIF::CUIFWidget& widget, const CDrawStyle& s)
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    const PegRect r = widget.outerRect();
    const std::int32_t sel = mOwner->getSelectedPatternIndex();
    const std::int32_t curSeg = mOwner->getCurrentSegmentIndex();
    const std::int32_t curRep = std::min(mOwner->getCurrentRepetition(), getRepetitionsOfSegment(curSeg));

    // The icon of a special type stands for its stitches.
    bool drawnByIcon = false;
    if (s.iconWanted) {
        drawnByIcon = true;
        UIF::IUIFBitmapProvider* provider = CPatternTypeIcons::getInstance().findIcon(mPatternType);
        if (PegBitmap* icon = provider != nullptr ? provider->getBitmap() : nullptr) {
            PegPoint centre = r.isEmpty() ? PegPoint {} : PegPoint { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
            if (s.iconOnExtent) {
                std::int32_t minX = 0;
                std::int32_t maxX = 0;
                std::int32_t minY = 0;
                std::int32_t maxY = 0;
                // Measured without balance and for one repetition. Corners mapped to 20 and 60 put
                // the icon's centre at 40, and half the bitmap's size is then taken off to get its
                // top left corner.
                getExtentsFromStart(minX, maxX, minY, maxY, false, true);
                const PegPoint a = mapping.toScreen(minX, minY);
                const PegPoint b = mapping.toScreen(maxX, maxY);
                centre = PegPoint { (a.x + b.x) / 2, (a.y + b.y) / 2 };
            }
            screen->bitmap(PegPoint { centre.x - icon->width / 2, centre.y - icon->height / 2 }, icon, 0);
        }
    }
    const std::vector<std::int32_t> offsets = needleOffsets(mapping);
    TPoints points;
    // Built even when the icon has been drawn, because the insertion marker may need the points.
    buildPoints(s.balanced ? 1 : 0, s.singleRepetition, mStartX, mStartY, points);
    std::vector<PegPoint> screenPoints(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        screenPoints[i] = mapping.toScreen(points[i].x, points[i].y);
    // The circles and markers take their lines' shift, so they stay on them.
    auto shifted = [&mapping](PegPoint p, std::int32_t offset) {
        // The shift is subtracted, along the screen's y when rotated and along x otherwise, so it
        // has to go with the sign needleOffsets gives it.
        return mapping.rotated ? PegPoint { p.x, p.y - offset } : PegPoint { p.x - offset, p.y };
    };

    if (!drawnByIcon) {
        if (!isSpecialType(mPatternType)) {
            for (std::size_t i = 1; i < points.size(); ++i) {
                // Line i runs from point i - 1 to point i, so a skip drops the line leading to it,
                // while the line leaving it is judged by the next point.
                if (points[i].isSkip)
                    continue;
                TColour colour = 0;
                int width = 1;
                s.lineStyle(points[i].segment, colour, width);
                // In a multi-move the patterns after the selected one turn blue, whatever the line
                // style chose.
                if (s.multiOverride && sel < mPatternIndex) {
                    colour = kBlue;
                    width = 2;
                }
                // Checked last so that it wins over selection and multi-move: one unsuitable end
                // is enough to make the line dark red.
                if ((!points[i - 1].isSuitable || !points[i].isSuitable) && !s.balanced) {
                    colour = kDarkRed;
                    width = 2;
                }
                for (const std::int32_t offset : offsets) {
                    const PegPoint a = shifted(screenPoints[i - 1], offset);
                    const PegPoint b = shifted(screenPoints[i], offset);
                    // A line is drawn as soon as one of its ends lies inside the widget.
                    if (!r.contains(a) && !r.contains(b))
                        continue;
                    screen->line(a.x, a.y, b.x, b.y, PegColor(colour, colour, 0), width);
                    if (s.crosses) {
                        const PegColor cross(rgb(0, 0, 0, 180), 0, 0);
                        screen->line(a.x - 1, a.y, a.x + 1, a.y, cross, width);
                        screen->line(a.x, a.y - 1, a.x, a.y + 1, cross, width);
                    }
                }
            }
        }
        // Drawn for the patterns just before and just after the selected one and for the one with
        // the highest index. It goes straight from the first to the last point, with one pixel set
        // in every four.
        if (mPatternType == 44 && s.joinLine && points.size() >= 2
            && (sel == mPatternIndex + 1 || mPatternIndex == sel + 1
                || mPatternIndex == mOwner->getHighestPatternIndex())) {
            const PegPoint a = screenPoints.front();
            const PegPoint b = screenPoints.back();
            screen->patternLine(a.x, a.y, b.x, b.y, PegColor(kBlue, kBlue, 0), 1, 0x11111111u);
        }
        if (s.penetrationCircles)
            for (std::size_t i = 0; i < points.size(); ++i)
                for (const std::int32_t offset : offsets) {
                    const PegPoint p = shifted(screenPoints[i], offset);
                    if (!points[i].isSkip && r.contains(p))
                        circle(screen, p, 3, 1, kBlack, kWhite);
                }
    }
    // The insertion marker takes the place of both the current-stitch marker and the sideways
    // cross.
    if (s.insertionMarker) {
        s.insertionMarker(points, mapping);
    } else if (!drawnByIcon && s.currentMarker) {
        std::int32_t p = sel;
        std::int32_t seg = curSeg;
        std::int32_t k = mOwner->getCurrentStitchIndex();
        // When the parameter holds three values, they replace the owner's pattern, segment and
        // stitch. A negative pattern or segment falls back to the owner's: -1, 2, 5 with pattern 1
        // selected means pattern 1, segment 2, stitch 5.
        if (const std::optional<std::vector<std::int32_t>> v = readInts(PARI::SEW_ELEMENT_POINTER_INDEX);
            v && v->size() >= 3) {
            p = (*v)[0] < 0 ? sel : (*v)[0];
            seg = (*v)[1] < 0 ? curSeg : (*v)[1];
            k = (*v)[2];
        }
        if (p == mPatternIndex) {
            std::int32_t seen = 0;
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (points[i].segment != seg || points[i].repetition != curRep)
                    continue;
                // Counts the points of this segment pass from 0 up to k. A negative k, or one
                // beyond the last point, matches nothing and no marker appears.
                if (seen++ != k)
                    continue;
                // Stitch 1 of segment 0 gets a bigger circle: half 6 and border 3 on screens wider
                // than 500 pixels, otherwise 5 and 2. Other stitches get 4 and 1.
                const bool first = k == 1 && seg == 0;
                const bool large = screen->width() > 500;
                const int half = first ? (large ? 6 : 5) : 4;
                const int border = first ? (large ? 3 : 2) : 1;
                for (const std::int32_t offset : offsets) {
                    const PegPoint at = shifted(screenPoints[i], offset);
                    if (!r.contains(at))
                        continue;
                    // In detail the bitmap is the only marker; if it cannot be found, no circle is
                    // drawn instead.
                    PegBitmap* marker = s.detail ? namedBitmap("sew_penetration_marker") : nullptr;
                    if (marker != nullptr)
                        screen->bitmap(PegPoint { at.x - marker->width / 2, at.y - marker->height / 2 }, marker, 0);
                    else if (!s.detail)
                        circle(screen, at, half, border, kBlue, rgb(0, 221, 0));
                }
                break;
            }
        }
        // Searches from the end for the last stitch that is visible and no skip, and puts a red
        // cross on it reaching 10 pixels each way. Testing before the decrement lets the unsigned
        // index stop at 0.
        if (mSidewayMotion)
            for (std::size_t i = points.size(); i-- > 0;) {
                if (points[i].isSkip || !r.contains(screenPoints[i]))
                    continue;
                const PegPoint at = screenPoints[i];
                const PegColor red(kDarkRed, kDarkRed, 0);
                screen->line(at.x - 10, at.y, at.x + 10, at.y, red, 2);
                screen->line(at.x, at.y - 10, at.x, at.y + 10, red, 2);
                break;
            }
    }
}

// Draws one repetition in thin lines, with the given segment in blue and the rest in white. The
// needle shifts are left out, so each stitch appears once.
void CUICSewStitchSnapshotPattern::drawSegment(
    std::int32_t segmentIndex, const CStitchMapping& mapping, UIF::CUIFWidget& widget)
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    const std::uint16_t style = widget.getStyle();
    const PegRect r = widget.outerRect();
    TPoints points;
    buildPoints((style & PreviewStyle::kBalanced) != 0 ? 1 : 0, true, mStartX, mStartY, points);
    std::vector<PegPoint> at(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        at[i] = mapping.toScreen(points[i].x, points[i].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].isSkip || (!r.contains(at[i - 1]) && !r.contains(at[i])))
            continue;
        const TColour colour = points[i].segment == segmentIndex ? kSegmentBlue : kWhite;
        screen->line(at[i - 1].x, at[i - 1].y, at[i].x, at[i].y, PegColor(colour, colour, 0), 1);
    }
    if (mShowPenetrationPoints && (style & PreviewStyle::kEmphasis) != 0)
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!points[i].isSkip && r.contains(at[i]))
                circle(screen, at[i], 3, 1, kBlack, kWhite);
    const bool selected = mOwner->getSelectedPatternIndex() == mPatternIndex;
    // For a selected pattern the insertion marker comes first; the current stitch is marked only
    // without it, and only if this model's segment is the current one.
    if ((style & PreviewStyle::kInsertMarker) != 0 && selected) {
        const int y = mOwner->isBeforeFirst() ? r.top + 2 : r.bottom - 4;
        screen->patternLine(r.left + 3, y, r.right - 3, y, PegColor(kDarkRed, kDarkRed, 0), 3, dashes(2, 4));
    } else if (selected && (style & PreviewStyle::kEmphasis) != 0 && segmentIndex == mOwner->getCurrentSegmentIndex()) {
        const std::int32_t curRep = std::min(mOwner->getCurrentRepetition(), getRepetitionsOfSegment(segmentIndex));
        const std::int32_t k = mOwner->getCurrentStitchIndex();
        std::int32_t seen = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Skips are not counted here: if the second record is a skip, k = 1 marks the third.
            if (points[i].segment != segmentIndex || points[i].repetition != curRep || points[i].isSkip)
                continue;
            if (seen++ != k)
                continue;
            if (r.contains(at[i]))
                circle(screen, at[i], 4, k == 1 && segmentIndex == 0 ? 2 : 1, kSegmentBlue, rgb(0, 255, 0));
            // The search ends at the matching stitch even if it lies outside the widget and was
            // not drawn.
            break;
        }
    }
}

} // namespace UICSew

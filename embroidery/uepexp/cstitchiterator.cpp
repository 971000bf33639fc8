/*
 * Walks stitch points in order across designs, stop layers or a single chain, and edits them in
 * place. start() finds the first point and advance() the next, skipping empty layers; reading,
 * counting and editing are all built on these two. The reading calls share one current and one
 * previous position, while the edits walk with positions of their own. Splitting inserts points
 * with flags 0, which is how removeInsertedStitches later tells them from points that were there
 * before. Points belong to their chains, so an edit is seen by every other iterator over the same
 * range.
 */
#include "embroidery/uepexp/cstitchiterator.h"

#include "embroidery/uepexp/cdesigncontainer.h"
#include "embroidery/uepexp/cstoplayer.h"
#include "embroidery/uepexp/uepexptrace.h"
#include "frame/bti/numerichelpers.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tcsiassert.h"

#include <cmath>
#include <new>
#include <vector>

namespace UEPExp {

namespace {

    constexpr std::int32_t kMinTrimDistanceId = 778;

    // The first layer from layer on that holds a point.
    CStopLayer* firstFilled(CStopLayer* layer)
    {
        while (layer != nullptr && layer->getFirstCoord() == nullptr)
            layer = layer->getNextLayer();
        return layer;
    }

    bool isLastOfChain(const CStitchCoord* c) { return c->getNextCoord() == nullptr; }

} // namespace

// A point that is not kept is no stitch, whatever its type says.
bool CStitchIterator::CStitchWrapper::isStitch() const
{
    return mCoord->isKept() && mCoord->getType() != eJump && mCoord->getType() != eConnection;
}

CStitchIterator::CStitchIterator(CDesignContainer* firstDesign, const CDesignContainer* end)
    : mFirstDesign(firstDesign)
    , mEnd(end)
{
    reset();
}

CStitchIterator::CStitchIterator(CStopLayer* firstLayer)
    : mFirstLayer(firstLayer)
{
    reset();
}

CStitchIterator::CStitchIterator(CStitchCoord* firstCoord)
    : mFirstCoord(firstCoord)
{
    reset();
}

// The narrowest source wins: a bare chain, then layers, then designs. Fields outside the chosen
// source stay null, and advance() relies on that to know where the walk must end. An empty range
// gives a position whose coord is null.
CStitchIterator::CPos CStitchIterator::start() const
{
    CPos pos;
    if (mFirstCoord != nullptr) {
        pos.coord = mFirstCoord;
        return pos;
    }
    if (mFirstLayer != nullptr) {
        pos.layer = firstFilled(mFirstLayer);
        pos.coord = pos.layer != nullptr ? pos.layer->getFirstCoord() : nullptr;
        return pos;
    }
    for (CDesignContainer* d = mFirstDesign; d != nullptr; d = d->getNextInWalk(mEnd)) {
        CStopLayer* layer = firstFilled(d->getFirstStopLayer());
        if (layer != nullptr) {
            pos.design = d;
            pos.layer = layer;
            pos.coord = layer->getFirstCoord();
            return pos;
        }
    }
    return pos;
}

// leftChain is also true when the walk ends, so callers must look at pos.coord before they take it
// for a layer change.
void CStitchIterator::advance(CPos& pos, bool& leftChain) const
{
    leftChain = false;
    if (pos.coord == nullptr)
        return;
    if (pos.coord->getNextCoord() != nullptr) {
        pos.coord = pos.coord->getNextCoord();
        return;
    }
    leftChain = true;
    pos.coord = nullptr;
    // A bare chain has no layer to go on from.
    if (pos.layer == nullptr)
        return;
    CStopLayer* layer = firstFilled(pos.layer->getNextLayer());
    CDesignContainer* design = pos.design;
    // In a walk over layers the design is null, so this loop is skipped and the walk stops after
    // the last filled layer. In a design walk it goes on through designs without points.
    while (layer == nullptr && design != nullptr) {
        design = design->getNextInWalk(mEnd);
        if (design != nullptr)
            layer = firstFilled(design->getFirstStopLayer());
    }
    pos.layer = layer;
    pos.design = layer != nullptr ? design : nullptr;
    if (layer != nullptr)
        pos.coord = layer->getFirstCoord();
}

void CStitchIterator::reset()
{
    mCur = start();
    mPrev = CPos {};
}

std::int32_t CStitchIterator::getCount()
{
    std::int32_t count = 0;
    bool left = false;
    for (CPos pos = start(); pos.coord != nullptr; advance(pos, left))
        ++count;
    return count;
}

UEPI::IStitchCoord* CStitchIterator::getCurrent()
{
    if (mCur.coord == nullptr)
        return nullptr;
    mWrapper.set(mCur.coord);
    return &mWrapper;
}

// Hands out the current point and then moves on, so afterwards getPreviousCoord is the point
// returned and getCurrentCoord the one after it. The wrapper is a single shared object: the next
// call to getNext or getCurrent points it elsewhere.
UEPI::IStitchCoord* CStitchIterator::getNext()
{
    if (mCur.coord == nullptr)
        return nullptr;
    mWrapper.set(mCur.coord);
    mPrev = mCur;
    bool left = false;
    advance(mCur, left);
    return &mWrapper;
}

// Moves first and then reports the kind of the point reached, so the first point of a range is
// never reported itself. Four points give three moves, then one call with eNoOutput that still
// returns true, then false.
bool CStitchIterator::step(std::int32_t& kind)
{
    mPrev = mCur;
    if (mCur.coord == nullptr)
        return false;
    bool left = false;
    advance(mCur, left);
    if (mCur.coord == nullptr) {
        kind = eNoOutput;
        return true;
    }
    // A point that ends the output cannot be followed by another one.
    ZEL_ASSERT(mPrev.coord->getType() != eNoOutput);
    // A change of layer hides the type of the point reached. Within a chain, points that are not
    // kept come out as jumps unless they are connections.
    if (left) {
        kind = eColorChange;
    } else {
        kind = mCur.coord->getType();
        if (!mCur.coord->isKept() && kind != eConnection)
            kind = eJump;
    }
    return true;
}

bool CStitchIterator::getNextPosition(float& x, float& y, std::int32_t& kind)
{
    if (!step(kind))
        return false;
    // On the closing eNoOutput step there is no current point, so the last position is repeated.
    const CStitchCoord* at = mCur.coord != nullptr ? mCur.coord : mPrev.coord;
    x = at->getX();
    y = at->getY();
    return true;
}

bool CStitchIterator::getNextFloatDelta(float& dx, float& dy, std::int32_t& kind)
{
    if (!step(kind))
        return false;
    if (mCur.coord == nullptr) {
        dx = 0.0F;
        dy = 0.0F;
        return true;
    }
    // The rounded positions are stored back into the points, so reading deltas changes the design.
    // As both ends are whole, each delta is whole too and rounding errors do not add up along the
    // chain. Points at 0.4, 128.4 and -0.6 become 0, 128 and -1, with deltas 128 and -129.
    for (CStitchCoord* c : { mPrev.coord, mCur.coord })
        c->setPosition(std::round(c->getX()), std::round(c->getY()));
    dx = mCur.coord->getX() - mPrev.coord->getX();
    dy = mCur.coord->getY() - mPrev.coord->getY();
    return true;
}

bool CStitchIterator::getNextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& kind)
{
    float fx = 0.0F;
    float fy = 0.0F;
    const bool result = getNextFloatDelta(fx, fy, kind);
    if (!result)
        return result;
    // -128 is allowed but 128 is not, as in a signed byte.
    if (fx >= -128.0F && fx <= 127.0F && fy >= -128.0F && fy <= 127.0F) {
        dx = static_cast<std::int8_t>(static_cast<std::int32_t>(fx));
        dy = static_cast<std::int8_t>(static_cast<std::int32_t>(fy));
        return result;
    }
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceError)) {
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
        if (!line.isEmpty()) {
            line->writeString("CStitchIterator: delta is out of range of a signed char dx[");
            line->writeFloat(fx);
            line->writeString("] dy[");
            line->writeFloat(fy);
            line->writeString("], values will be cut off!");
        }
    }
    // Positions never leave the 24-bit range of the readers, so the
    // truncated values fit 32 bits; the low eight bits are delivered.
    dx = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::int32_t>(fx) & 0xFF));
    // Keeping the low byte wraps the value instead of clamping it: 128 becomes -128 and -129
    // becomes 127.
    dy = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::int32_t>(fy) & 0xFF));
    return result;
}

// Tests the sources in the same order as start(), so the copy walks the same range. The caller
// owns the result.
CStitchIterator* CStitchIterator::clone() const
{
    if (mFirstCoord != nullptr)
        return new (std::nothrow) CStitchIterator(mFirstCoord);
    if (mFirstLayer != nullptr)
        return new (std::nothrow) CStitchIterator(mFirstLayer);
    return new (std::nothrow) CStitchIterator(mFirstDesign, mEnd);
}

// Returns the last point of the range whatever its type, or null for an empty range, without
// moving the iterator.
CStitchCoord* CStitchIterator::getLastStitch() const
{
    CStitchCoord* last = nullptr;
    bool left = false;
    for (CPos pos = start(); pos.coord != nullptr; advance(pos, left))
        last = pos.coord;
    return last;
}

// Unlinks and deletes the points that are not kept. A layer can lose its head, because the layer's
// own pointer is moved on; the head of a bare chain has no such owner and stays.
void CStitchIterator::removeInsertedStitches()
{
    CPos pos = start();
    CStitchCoord* before = nullptr;
    bool left = false;
    while (pos.coord != nullptr) {
        CStitchCoord* coord = pos.coord;
        // The next position is worked out before the delete, since advance() reads the link of the
        // point that is about to go.
        CPos next = pos;
        advance(next, left);
        if (!coord->isKept()) {
            if (pos.layer != nullptr && pos.layer->getFirstCoord() == coord) {
                pos.layer->setFirstCoord(coord->getNextCoord());
                delete coord;
            } else if (before != nullptr && before->getNextCoord() == coord) {
                before->setNextCoord(coord->getNextCoord());
                delete coord;
            } else {
                // Only the head of a bare chain has no predecessor here.
                ZEL_ASSERT(false);
                before = coord;
            }
        } else {
            before = coord;
        }
        // The next point starts another chain, so the last point of this one must not serve as its
        // predecessor.
        if (left)
            before = nullptr;
        pos = next;
    }
    // The current or previous position may still refer to a deleted point.
    reset();
}

// Halves the move until neither axis exceeds the limit. The recursion takes the first half and the
// loop the second. With limit 127 a move of 300 gets a point at 150, then 75, then 225, which
// makes four parts of 75. Inserted points are jumps when the target is a jump and connections
// otherwise.
void CStitchIterator::splitSegment(std::int32_t limit, CStitchCoord* from, CStitchCoord* to)
{
    const auto lim = static_cast<float>(limit);
    while (std::fabs(to->getX() - from->getX()) > lim || std::fabs(to->getY() - from->getY()) > lim) {
        auto* middle = new CStitchCoord(from->getX() + (to->getX() - from->getX()) * 0.5F,
            from->getY() + (to->getY() - from->getY()) * 0.5F, to->getType() == eJump ? eJump : eConnection, 0);
        // The point pool can refuse with null. This call then stops, and the points inserted so
        // far stay linked.
        if (middle == nullptr)
            return;
        middle->setNextCoord(from->getNextCoord());
        from->setNextCoord(middle);
        splitSegment(limit, from, middle);
        from = middle;
    }
}

void CStitchIterator::splitLongStitches(std::int32_t limit, bool bridgeLayers)
{
    reset();
    if (bridgeLayers) {
        CPos pos = start();
        CStitchCoord* prev = nullptr;
        bool left = false;
        bool crossed = false;
        while (pos.coord != nullptr) {
            // A bridge is put in only where the walk has just entered a layer and the position
            // really changes. It starts the new layer at the old position, so the points splitting
            // the move go into that layer. Without it they would be hung on the end of the layer
            // before.
            if (prev != nullptr && crossed && isLastOfChain(prev) && pos.layer != nullptr
                && pos.layer->getFirstCoord() == pos.coord
                && (prev->getX() != pos.coord->getX() || prev->getY() != pos.coord->getY())) {
                auto* bridge = new CStitchCoord(prev->getX(), prev->getY(), eConnection, 0);
                if (bridge == nullptr)
                    break;
                CStitchCoord* oldFirst = pos.coord;
                // The layer then begins with bridge, copy and the old first point. Clones come
                // back unlinked, so both links are set by hand.
                CStitchCoord* copy = bridge->clone();
                pos.layer->setFirstCoord(bridge);
                if (copy != nullptr) {
                    bridge->setNextCoord(copy);
                    copy->setNextCoord(oldFirst);
                } else {
                    bridge->setNextCoord(oldFirst);
                }
            }
            prev = pos.coord;
            advance(pos, left);
            crossed = left;
        }
    }
    reset();
    CPos pos = start();
    bool left = false;
    CStitchCoord* prev = nullptr;
    while (pos.coord != nullptr) {
        CStitchCoord* cur = pos.coord;
        // pos moves past cur before the split. The new points go between prev and cur, so they are
        // not walked again.
        advance(pos, left);
        if (prev != nullptr)
            splitSegment(limit, prev, cur);
        prev = cur;
    }
    reset();
}

// With on, jumps that stand alone between stitches and belong to a series of such jumps become
// connections. With off, every connection becomes a jump, including those a split has inserted.
void CStitchIterator::markSplitJumps(bool on)
{
    std::vector<CStitchCoord*> walk;
    bool left = false;
    for (CPos pos = start(); pos.coord != nullptr; advance(pos, left))
        walk.push_back(pos.coord);
    if (!on) {
        for (CStitchCoord* c : walk)
            if (c->getType() == eConnection)
                c->setType(eJump);
        return;
    }
    const auto n = static_cast<std::int64_t>(walk.size());
    // Type at offset, -1 for a missing neighbour.
    auto type = [&](std::int64_t i) {
        // No stored type is negative, so -1 matches none of the patterns near the ends of the
        // walk.
        return i >= 0 && i < n ? std::int32_t { walk[static_cast<std::size_t>(i)]->getType() } : -1;
    };
    // Marks are written while the loop runs, and the patterns that look for a 9 further back
    // depend on that. For types 0 1 0 1 0 the first jump is marked because another follows two
    // places on, and the second because the first is now 9.
    for (std::int64_t i = 0; i < n; ++i) {
        if (type(i) != eJump)
            continue;
        const bool mark = (type(i - 1) == 0 && type(i + 1) == 0 && type(i + 2) == 1)
            || (type(i - 1) == 0 && type(i + 1) == 0 && type(i + 2) == 0 && type(i + 3) == 1)
            || (type(i - 2) == 9 && type(i - 1) == 0 && type(i + 1) == 0)
            || (type(i - 3) == 9 && type(i - 2) == 0 && type(i - 1) == 0 && type(i + 1) == 0);
        if (mark)
            walk[static_cast<std::size_t>(i)]->setType(eConnection);
    }
}

// A distance of 2.5 gives 25 tenths and a result of 625. A result of 0 lets every distance pass in
// markTrims.
std::int64_t CStitchIterator::readTrimThreshold()
{
    double distance = 0.0;
    std::int32_t tenths = 0;
    if (!PARI::getDoubleParameterValue(kMinTrimDistanceId, distance, &getTraceArea())
        || !BTI::toInt32(distance * 10.0, tenths))
        return 0;
    const std::int64_t t = tenths;
    return t * t;
}

void CStitchIterator::markTrims(bool on)
{
    // Must come first: jumps turned into connections here no longer count as jumps in the search
    // below.
    markSplitJumps(on);
    std::vector<CPos> walk;
    bool left = false;
    for (CPos pos = start(); pos.coord != nullptr; advance(pos, left))
        walk.push_back(pos);
    if (!on) {
        for (const CPos& p : walk)
            if (p.coord->getType() == eAutoTrim)
                p.coord->setType(eStitch);
        return;
    }
    const std::int64_t threshold = readTrimThreshold();
    // Compares squares, which avoids a root. Coordinates lose their fraction before the
    // subtraction.
    auto farEnough = [&](const CStitchCoord* a, const CStitchCoord* r) {
        const std::int64_t dx = static_cast<std::int64_t>(a->getX()) - static_cast<std::int64_t>(r->getX());
        const std::int64_t dy = static_cast<std::int64_t>(a->getY()) - static_cast<std::int64_t>(r->getY());
        return dx * dx + dy * dy >= threshold;
    };
    CStitchCoord* p1 = nullptr;
    CStitchCoord* p2 = nullptr;
    CStitchCoord* p3 = nullptr;
    CStitchCoord* runStart = nullptr;
    bool ended = false;
    for (const CPos& pos : walk) {
        CStitchCoord* cur = pos.coord;
        if (cur->getType() == eJump) {
            // A run opens at a jump that follows three stitches, and runStart is the last of
            // these. If another jump comes after the run has ended but before the check below has
            // been reached, the run is dropped.
            if (runStart == nullptr && p1 != nullptr && p2 != nullptr && p3 != nullptr && p1->getType() == eStitch
                && p2->getType() == eStitch && p3->getType() == eStitch) {
                runStart = p1;
            } else if (ended) {
                runStart = nullptr;
                ended = false;
            }
        } else if (runStart != nullptr) {
            ended = true;
        }
        // The decision waits for the third stitch in a row after the jumps.
        if (runStart != nullptr && ended && (pos.layer == nullptr || pos.layer->isStitchOrMarkerLayer())
            && p1 != nullptr && p2 != nullptr && cur->getType() == eStitch && p1->getType() == eStitch
            && p2->getType() == eStitch) {
            // All three stitches must lie far enough from the start of the run, not just the
            // first. A stitch that ends its chain is left unmarked.
            if (farEnough(cur, runStart) && farEnough(p1, runStart) && farEnough(p2, runStart)
                && !isLastOfChain(runStart))
                runStart->setType(eAutoTrim);
            runStart = nullptr;
            ended = false;
        }
        p3 = p2;
        p2 = p1;
        p1 = cur;
    }
}

void CStitchIterator::applyTransformation(const UEPI::CTransformation& t)
{
    ZEL_ASSERT(t.scaleX > 0.0 && t.scaleY > 0.0);
    // Points inserted for the old size would not fit the new one. Whoever needs short moves has to
    // split again after this call.
    removeInsertedStitches();
    // Compared as float, the precision of the points, so a pure shift only adds the offset and
    // skips the full mapping.
    const bool identity = static_cast<float>(t.a) == 1.0F && static_cast<float>(t.b) == 0.0F
        && static_cast<float>(t.c) == 0.0F && static_cast<float>(t.d) == 1.0F;
    bool left = false;
    for (CPos pos = start(); pos.coord != nullptr; advance(pos, left)) {
        float x = pos.coord->getX();
        float y = pos.coord->getY();
        if (identity) {
            x += static_cast<float>(t.tx);
            y += static_cast<float>(t.ty);
        } else {
            t.apply(x, y);
        }
        pos.coord->setPosition(x, y);
    }
    reset();
}

} // namespace UEPExp

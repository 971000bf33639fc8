/*
 * Keeps one layer's thread data and the singly linked chain of stitch points that hangs from
 * mFirst. Text set through setBrand or setColorName runs classify, which turns keywords into
 * mKind, and the cut, stone, stitch and marker queries read nothing but that value. Adding points
 * does not run classify, so a kind that depends on the points is found only by a call made after
 * they are in place. Copying, counting and measuring the points walk the chain from its first
 * point to the null at its end.
 */
#include "embroidery/uepexp/cstoplayer.h"

#include "embroidery/uepexp/cstitchiterator.h"
#include "embroidery/uepi/stoplayerkind.h"

#include <cmath>
#include <new>

namespace UEPExp {

namespace {

    bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

    // The search is case-sensitive, so callers list each spelling they accept: "Marker" and
    // "MARKER" match, "MArker" does not.
    bool containsAny(const std::string& text, std::initializer_list<const char*> parts)
    {
        for (const char* part : parts)
            if (contains(text, part))
                return true;
        return false;
    }

    // While first is set the box holds no point yet, so its values are overwritten rather than
    // compared and cannot leak into the result.
    void widen(UEPI::CBoundingBox& box, bool& first, std::int32_t x, std::int32_t y)
    {
        if (first) {
            box = { x, x, y, y };
            first = false;
            return;
        }
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }

} // namespace

CStopLayer::~CStopLayer() { deleteCoords(); }

void CStopLayer::deleteCoords()
{
    CStitchCoord* coord = mFirst;
    mFirst = nullptr;
    while (coord != nullptr) {
        // The link is read before the delete, because the point that holds it is gone afterwards.
        CStitchCoord* next = coord->getNextCoord();
        delete coord;
        coord = next;
    }
}

// Only the points go; the thread, the kind and the link to the next layer stay.
void CStopLayer::clear() { deleteCoords(); }

// With no matching point the box stays as clearBoundingBox left it. Coordinates are cut towards
// zero, so 2.9 counts as 2 and -2.9 as -2.
void CStopLayer::getBoundingBox(UEPI::CBoundingBox& box, bool stitchedOnly)
{
    box.clearBoundingBox();
    bool first = true;
    for (CStitchCoord* c = mFirst; c != nullptr; c = c->getNextCoord()) {
        if (stitchedOnly && !(c->isKept() && c->getType() == eStitch))
            continue;
        widen(box, first, static_cast<std::int32_t>(c->getX()), static_cast<std::int32_t>(c->getY()));
    }
}

void CStopLayer::createStitchIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator*>& access)
{
    access.assign(new (std::nothrow) CStitchIterator(mFirst));
}

std::int32_t CStopLayer::getCutNumber() const { return UEPI::toCutNumber(mKind); }

bool CStopLayer::isStoneLayer() const { return UEPI::isStoneKind(mKind); }

bool CStopLayer::isStitchLayer() const { return UEPI::isStitchKind(mKind); }

bool CStopLayer::isStitchOrMarkerLayer() const { return UEPI::isStitchOrMarkerKind(mKind); }

void CStopLayer::setBrand(const char* text)
{
    mBrand = text != nullptr ? text : "";
    classify();
}

void CStopLayer::setCode(const char* text) { mCode = text != nullptr ? text : ""; }

void CStopLayer::setColorName(const char* text)
{
    mColorName = text != nullptr ? text : "";
    classify();
}

// The first match wins, in the order cut, marker, paint, punch, couch, stone, looping. The brand
// "Marker Cut-2" therefore gives kind 2, not marker.
void CStopLayer::classify()
{
    static const char* const kCuts[4][2]
        = { { "Cut 1", "Cut-1" }, { "Cut 2", "Cut-2" }, { "Cut 3", "Cut-3" }, { "Cut 4", "Cut-4" } };
    // Starting from normal drops the former kind when the new text no longer has its keyword.
    mKind = UEPI::eLayerNormal;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (containsAny(mBrand, { kCuts[i][0], kCuts[i][1] })
            || containsAny(mColorName, { kCuts[i][0], kCuts[i][1] })) {
            mKind = i + 1;
            return;
        }
    }
    if (containsAny(mBrand, { "MARKER", "Marker", "marker" })) {
        mKind = UEPI::eLayerMarker;
        return;
    }
    if (containsAny(mColorName, { "<paint", "<Paint", "<PAINT" })) {
        mKind = UEPI::eLayerPaint;
        return;
    }
    if (containsAny(mColorName, { "<punch", "<Punch", "<PUNCH" })) {
        mKind = UEPI::eLayerPunch;
        return;
    }
    if (containsAny(mColorName, { "<couch", "<Couch", "<COUCH" })) {
        mKind = UEPI::eLayerCouch;
        return;
    }
    if (containsAny(mColorName, { "<stone", "<Stone", "<STONE" })) {
        if (contains(mColorName, "SS10"))
            mKind = UEPI::eLayerStoneSS10;
        else if (contains(mColorName, "SS12"))
            mKind = UEPI::eLayerStoneSS12;
        else if (contains(mColorName, "SS16"))
            mKind = UEPI::eLayerStoneSS16;
        else
            mKind = UEPI::eLayerStone;
        return;
    }
    std::int32_t seen = 0;
    // Looping is judged by the first ten points alone; an eRunA1 point in eleventh place leaves
    // the layer normal.
    for (CStitchCoord* c = mFirst; c != nullptr && seen < 10; c = c->getNextCoord(), ++seen) {
        if (c->getType() == eRunA1) {
            mKind = UEPI::eLayerLooping;
            return;
        }
    }
}

CStopLayer* CStopLayer::cloneThreadData() const
{
    auto* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr)
        return nullptr;
    layer->mRed = mRed;
    layer->mGreen = mGreen;
    layer->mBlue = mBlue;
    layer->mBrand = mBrand;
    layer->mCode = mCode;
    layer->mColorName = mColorName;
    // The kind is copied directly, not through the setters: the new layer has no points, so
    // classify could not find looping again.
    layer->mKind = mKind;
    return layer;
}

CStopLayer* CStopLayer::clone() const
{
    CStopLayer* layer = cloneThreadData();
    if (layer == nullptr)
        return nullptr;
    CStitchCoord* last = nullptr;
    for (const CStitchCoord* c = mFirst; c != nullptr; c = c->getNextCoord()) {
        CStitchCoord* copy = c->clone();
        if (copy == nullptr) {
            // The destructor deletes the points linked so far together with the layer.
            delete layer;
            return nullptr;
        }
        if (last == nullptr)
            layer->mFirst = copy;
        else
            last->setNextCoord(copy);
        last = copy;
    }
    return layer;
}

bool CStopLayer::hasSameThread(const CStopLayer* other) const
{
    return other != nullptr && mRed == other->mRed && mGreen == other->mGreen && mBlue == other->mBlue
        && mBrand == other->mBrand && mCode == other->mCode;
}

// Counts every point, whatever its type and whether or not it is kept.
std::int32_t CStopLayer::getStitchCount() const
{
    std::int32_t count = 0;
    for (const CStitchCoord* c = mFirst; c != nullptr; c = c->getNextCoord())
        ++count;
    return count;
}

bool CStopLayer::hasNeedleStitch() const
{
    for (const CStitchCoord* c = mFirst; c != nullptr; c = c->getNextCoord())
        if (c->getType() == eStitch)
            return true;
    return false;
}

CStitchCoord* CStopLayer::getLastCoord() const
{
    CStitchCoord* c = mFirst;
    while (c != nullptr && c->getNextCoord() != nullptr)
        c = c->getNextCoord();
    return c;
}

// Finding the tail walks the whole chain, so adding n points one by one takes about n * n / 2
// steps. clone carries its own tail pointer and has no such cost.
void CStopLayer::append(CStitchCoord* coord)
{
    CStitchCoord* last = getLastCoord();
    if (last == nullptr)
        mFirst = coord;
    else
        last->setNextCoord(coord);
}

// Cuts the stitched path into boxes that follow each other. For (0,0), (20,0), (20,20), (40,20)
// the last point makes the box 40 wide, so 0..40 by 0..20 is stored and a new box starts at
// (40,20). Neighbouring boxes share that point.
void CStopLayer::getSubBoxes(std::vector<UEPI::CBoundingBox>& boxes) const
{
    UEPI::CBoundingBox box;
    bool first = true;
    for (const CStitchCoord* c = mFirst; c != nullptr; c = c->getNextCoord()) {
        if (!c->isKept() || c->getType() != eStitch)
            continue;
        const auto x = static_cast<std::int32_t>(c->getX());
        const auto y = static_cast<std::int32_t>(c->getY());
        if (first) {
            box = { x, x, y, y };
            first = false;
            continue;
        }
        const UEPI::CBoundingBox before = box;
        widen(box, first, x, y);
        const bool widened = !(before == box);
        // Both extents must be above zero, so a level or upright run is not cut however long it
        // is; it stays one box until a point leaves the line.
        if (widened && box.maxX > box.minX && box.maxY > box.minY && (box.getWidth() > 30 || box.getHeight() > 30)) {
            boxes.push_back(box);
            box = { x, x, y, y };
        }
    }
    // The remainder is stored even when small or flat, but not when it is still a single spot.
    if (!first && !(box.minX == box.maxX && box.minY == box.maxY))
        boxes.push_back(box);
}

} // namespace UEPExp

/*
 * Steps through stop layers either along one layer chain or across the designs of a walk, with
 * mLayer as the current layer and null as the end. reset places it on the first layer and advance
 * moves it on, passing over designs that have no layers. getRegroupedOrder uses the same two steps
 * to gather the layers, then works out an order by thread without relinking anything.
 */
#include "embroidery/uepexp/cstoplayeriterator.h"

#include "embroidery/uepexp/cdesigncontainer.h"
#include "embroidery/uepexp/cstoplayer.h"
#include "trace/tcsi/tcsiassert.h"

namespace UEPExp {

namespace {

    // The whole boxes rule out most of the work; only when they meet are the smaller ones compared
    // pair by pair. A layer without sub-boxes, such as one with all its stitches on one spot,
    // overlaps nothing.
    bool overlaps(CStopLayer* a, CStopLayer* b)
    {
        UEPI::CBoundingBox boxA;
        UEPI::CBoundingBox boxB;
        a->getBoundingBox(boxA, true);
        b->getBoundingBox(boxB, true);
        if (!boxA.intersects(boxB))
            return false;
        std::vector<UEPI::CBoundingBox> subA;
        std::vector<UEPI::CBoundingBox> subB;
        a->getSubBoxes(subA);
        b->getSubBoxes(subB);
        for (const UEPI::CBoundingBox& x : subA)
            for (const UEPI::CBoundingBox& y : subB)
                if (x.intersects(y))
                    return true;
        return false;
    }

} // namespace

CStopLayerIterator::CStopLayerIterator(CDesignContainer* firstDesign, const CDesignContainer* end)
    : mFirstDesign(firstDesign)
    , mEnd(end)
{
    reset();
}

CStopLayerIterator::CStopLayerIterator(CStopLayer* firstLayer)
    : mFirstLayer(firstLayer)
{
    reset();
}

// A layer chain takes precedence and leaves mDesign null, which is how advance knows that the walk
// ends with that chain.
void CStopLayerIterator::reset()
{
    if (mFirstLayer != nullptr) {
        mDesign = nullptr;
        mLayer = mFirstLayer;
        return;
    }
    mDesign = mFirstDesign;
    mLayer = nullptr;
    while (mDesign != nullptr && (mLayer = mDesign->getFirstStopLayer()) == nullptr)
        mDesign = mDesign->getNextInWalk(mEnd);
}

void CStopLayerIterator::advance()
{
    if (mLayer == nullptr)
        return;
    mLayer = mLayer->getNextLayer();
    while (mLayer == nullptr && mDesign != nullptr) {
        mDesign = mDesign->getNextInWalk(mEnd);
        if (mDesign != nullptr)
            mLayer = mDesign->getFirstStopLayer();
    }
}

// Counts with a second iterator, so the position of this one stays put. The result is the total
// from the start, not what remains.
std::int32_t CStopLayerIterator::getCount()
{
    CStopLayerIterator walk
        = mFirstLayer != nullptr ? CStopLayerIterator(mFirstLayer) : CStopLayerIterator(mFirstDesign, mEnd);
    std::int32_t count = 0;
    while (walk.getNext() != nullptr)
        ++count;
    return count;
}

UEPI::IStopLayer* CStopLayerIterator::getCurrent() { return mLayer; }

UEPI::IStopLayer* CStopLayerIterator::getNext()
{
    CStopLayer* layer = mLayer;
    advance();
    return layer;
}

// Threads A, B, A, C give the order 0, 2, 1, 3. If checkOverlap is set and layer 2 overlaps layer
// 1, it may not be sewn before it, and the order stays 0, 1, 2, 3. Any earlier position of the
// iterator is lost.
bool CStopLayerIterator::getRegroupedOrder(std::vector<std::int32_t>& order, bool checkOverlap)
{
    order.clear();
    reset();
    std::vector<CStopLayer*> layers;
    for (CStopLayer* l = mLayer; l != nullptr; l = mLayer) {
        layers.push_back(l);
        advance();
    }
    const std::size_t n = layers.size();
    std::vector<bool> present(n, true);
    bool changed = false;
    for (std::size_t b = 0; b < n; ++b) {
        if (!present[b])
            continue;
        order.push_back(static_cast<std::int32_t>(b));
        present[b] = false;
        for (std::size_t e = b + 1; e < n; ++e) {
            if (!present[e] || !layers[e]->hasSameThread(layers[b]))
                continue;
            bool blocked = false;
            if (checkOverlap)
                for (std::size_t i = b + 1; i < e && !blocked; ++i)
                    blocked = present[i] && overlaps(layers[e], layers[i]);
            if (blocked)
                continue;
            order.push_back(static_cast<std::int32_t>(e));
            present[e] = false;
            changed = true;
        }
    }
    // An index is added only while present and is cleared at once, so each appears exactly once.
    ZEL_ASSERT(order.size() == n);
    reset();
    return changed;
}

} // namespace UEPExp

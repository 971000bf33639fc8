#include "embroidery/uepexp/cstoplayeriterator.h"

#include "embroidery/uepexp/cdesigncontainer.h"
#include "embroidery/uepexp/cstoplayer.h"
#include "trace/tcsi/tcsiassert.h"

namespace UEPExp {

namespace {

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
    : m_firstDesign(firstDesign), m_end(end)
{
    reset();
}

CStopLayerIterator::CStopLayerIterator(CStopLayer* firstLayer) : m_firstLayer(firstLayer)
{
    reset();
}

void CStopLayerIterator::reset()
{
    if (m_firstLayer != nullptr) {
        m_design = nullptr;
        m_layer = m_firstLayer;
        return;
    }
    m_design = m_firstDesign;
    m_layer = nullptr;
    while (m_design != nullptr && (m_layer = m_design->getFirstStopLayer()) == nullptr)
        m_design = m_design->getNextInWalk(m_end);
}

void CStopLayerIterator::advance()
{
    if (m_layer == nullptr)
        return;
    m_layer = m_layer->getNextLayer();
    while (m_layer == nullptr && m_design != nullptr) {
        m_design = m_design->getNextInWalk(m_end);
        if (m_design != nullptr)
            m_layer = m_design->getFirstStopLayer();
    }
}

std::int32_t CStopLayerIterator::getCount()
{
    CStopLayerIterator walk = m_firstLayer != nullptr ? CStopLayerIterator(m_firstLayer) : CStopLayerIterator(m_firstDesign, m_end);
    std::int32_t count = 0;
    while (walk.getNext() != nullptr)
        ++count;
    return count;
}

UEPI::IStopLayer* CStopLayerIterator::getCurrent()
{
    return m_layer;
}

UEPI::IStopLayer* CStopLayerIterator::getNext()
{
    CStopLayer* layer = m_layer;
    advance();
    return layer;
}

bool CStopLayerIterator::getRegroupedOrder(std::vector<std::int32_t>& order, bool checkOverlap)
{
    order.clear();
    reset();
    std::vector<CStopLayer*> layers;
    for (CStopLayer* l = m_layer; l != nullptr; l = m_layer) {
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
    ZEL_ASSERT(order.size() == n);
    reset();
    return changed;
}

} // namespace UEPExp

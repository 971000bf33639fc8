#include "embroidery/uepexp/cstoplayer.h"

#include "embroidery/uepexp/cstitchiterator.h"
#include "embroidery/uepi/stoplayerkind.h"

#include <cmath>
#include <new>

namespace UEPExp {

namespace {

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool containsAny(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (contains(text, part))
            return true;
    return false;
}

void widen(UEPI::CBoundingBox& box, bool& first, std::int32_t x, std::int32_t y)
{
    if (first) {
        box = {x, x, y, y};
        first = false;
        return;
    }
    box.minX = std::min(box.minX, x);
    box.maxX = std::max(box.maxX, x);
    box.minY = std::min(box.minY, y);
    box.maxY = std::max(box.maxY, y);
}

} // namespace

CStopLayer::~CStopLayer()
{
    deleteCoords();
}

void CStopLayer::deleteCoords()
{
    CStitchCoord* coord = m_first;
    m_first = nullptr;
    while (coord != nullptr) {
        CStitchCoord* next = coord->getNextCoord();
        delete coord;
        coord = next;
    }
}

void CStopLayer::clear()
{
    deleteCoords();
}

void CStopLayer::getBoundingBox(UEPI::CBoundingBox& box, bool stitchedOnly)
{
    box.clearBoundingBox();
    bool first = true;
    for (CStitchCoord* c = m_first; c != nullptr; c = c->getNextCoord()) {
        if (stitchedOnly && !(c->isKept() && c->getType() == eStitch))
            continue;
        widen(box, first, static_cast<std::int32_t>(c->getX()), static_cast<std::int32_t>(c->getY()));
    }
}

void CStopLayer::createStitchIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator*>& access)
{
    access.assign(new (std::nothrow) CStitchIterator(m_first));
}

std::int32_t CStopLayer::getCutNumber() const
{
    return UEPI::toCutNumber(m_kind);
}

bool CStopLayer::isStoneLayer() const
{
    return UEPI::isStoneKind(m_kind);
}

bool CStopLayer::isStitchLayer() const
{
    return UEPI::isStitchKind(m_kind);
}

bool CStopLayer::isStitchOrMarkerLayer() const
{
    return UEPI::isStitchOrMarkerKind(m_kind);
}

void CStopLayer::setBrand(const char* text)
{
    m_brand = text != nullptr ? text : "";
    classify();
}

void CStopLayer::setCode(const char* text)
{
    m_code = text != nullptr ? text : "";
}

void CStopLayer::setColorName(const char* text)
{
    m_colorName = text != nullptr ? text : "";
    classify();
}

void CStopLayer::classify()
{
    static const char* const kCuts[4][2] = {{"Cut 1", "Cut-1"}, {"Cut 2", "Cut-2"}, {"Cut 3", "Cut-3"}, {"Cut 4", "Cut-4"}};
    m_kind = UEPI::eLayerNormal;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (containsAny(m_brand, {kCuts[i][0], kCuts[i][1]}) || containsAny(m_colorName, {kCuts[i][0], kCuts[i][1]})) {
            m_kind = i + 1;
            return;
        }
    }
    if (containsAny(m_brand, {"MARKER", "Marker", "marker"})) {
        m_kind = UEPI::eLayerMarker;
        return;
    }
    if (containsAny(m_colorName, {"<paint", "<Paint", "<PAINT"})) {
        m_kind = UEPI::eLayerPaint;
        return;
    }
    if (containsAny(m_colorName, {"<punch", "<Punch", "<PUNCH"})) {
        m_kind = UEPI::eLayerPunch;
        return;
    }
    if (containsAny(m_colorName, {"<couch", "<Couch", "<COUCH"})) {
        m_kind = UEPI::eLayerCouch;
        return;
    }
    if (containsAny(m_colorName, {"<stone", "<Stone", "<STONE"})) {
        if (contains(m_colorName, "SS10"))
            m_kind = UEPI::eLayerStoneSS10;
        else if (contains(m_colorName, "SS12"))
            m_kind = UEPI::eLayerStoneSS12;
        else if (contains(m_colorName, "SS16"))
            m_kind = UEPI::eLayerStoneSS16;
        else
            m_kind = UEPI::eLayerStone;
        return;
    }
    std::int32_t seen = 0;
    for (CStitchCoord* c = m_first; c != nullptr && seen < 10; c = c->getNextCoord(), ++seen) {
        if (c->getType() == eRunA1) {
            m_kind = UEPI::eLayerLooping;
            return;
        }
    }
}

CStopLayer* CStopLayer::cloneThreadData() const
{
    auto* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr)
        return nullptr;
    layer->m_red = m_red;
    layer->m_green = m_green;
    layer->m_blue = m_blue;
    layer->m_brand = m_brand;
    layer->m_code = m_code;
    layer->m_colorName = m_colorName;
    layer->m_kind = m_kind;
    return layer;
}

CStopLayer* CStopLayer::clone() const
{
    CStopLayer* layer = cloneThreadData();
    if (layer == nullptr)
        return nullptr;
    CStitchCoord* last = nullptr;
    for (const CStitchCoord* c = m_first; c != nullptr; c = c->getNextCoord()) {
        CStitchCoord* copy = c->clone();
        if (copy == nullptr) {
            delete layer;
            return nullptr;
        }
        if (last == nullptr)
            layer->m_first = copy;
        else
            last->setNextCoord(copy);
        last = copy;
    }
    return layer;
}

bool CStopLayer::hasSameThread(const CStopLayer* other) const
{
    return other != nullptr && m_red == other->m_red && m_green == other->m_green && m_blue == other->m_blue &&
           m_brand == other->m_brand && m_code == other->m_code;
}

std::int32_t CStopLayer::getStitchCount() const
{
    std::int32_t count = 0;
    for (const CStitchCoord* c = m_first; c != nullptr; c = c->getNextCoord())
        ++count;
    return count;
}

bool CStopLayer::hasNeedleStitch() const
{
    for (const CStitchCoord* c = m_first; c != nullptr; c = c->getNextCoord())
        if (c->getType() == eStitch)
            return true;
    return false;
}

CStitchCoord* CStopLayer::getLastCoord() const
{
    CStitchCoord* c = m_first;
    while (c != nullptr && c->getNextCoord() != nullptr)
        c = c->getNextCoord();
    return c;
}

void CStopLayer::append(CStitchCoord* coord)
{
    CStitchCoord* last = getLastCoord();
    if (last == nullptr)
        m_first = coord;
    else
        last->setNextCoord(coord);
}

void CStopLayer::getSubBoxes(std::vector<UEPI::CBoundingBox>& boxes) const
{
    UEPI::CBoundingBox box;
    bool first = true;
    for (const CStitchCoord* c = m_first; c != nullptr; c = c->getNextCoord()) {
        if (!c->isKept() || c->getType() != eStitch)
            continue;
        const auto x = static_cast<std::int32_t>(c->getX());
        const auto y = static_cast<std::int32_t>(c->getY());
        if (first) {
            box = {x, x, y, y};
            first = false;
            continue;
        }
        const UEPI::CBoundingBox before = box;
        widen(box, first, x, y);
        const bool widened = !(before == box);
        if (widened && box.maxX > box.minX && box.maxY > box.minY && (box.getWidth() > 30 || box.getHeight() > 30)) {
            boxes.push_back(box);
            box = {x, x, y, y};
        }
    }
    if (!first && !(box.minX == box.maxX && box.minY == box.maxY))
        boxes.push_back(box);
}

} // namespace UEPExp

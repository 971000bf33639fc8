#include "embroidery/uepexp/cdesignoptimizer.h"

#include "embroidery/uepexp/cnormcoord.h"
#include "embroidery/uepexp/cstitchiterator.h"
#include "embroidery/uepexp/uepexptrace.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace UEPExp {

namespace {

double distance(const CStitchCoord& a, const CStitchCoord& b)
{
    return CNormCoord::distance(a, b);
}

double direction(const CStitchCoord& from, const CStitchCoord& to)
{
    return std::atan2(double{to.getY()} - double{from.getY()}, double{to.getX()} - double{from.getX()});
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

CDesignOptimizer::CDesignOptimizer(std::uint32_t mode, double minLength) : m_minLength(minLength * 10.0), m_mode(mode)
{
}

CDesignOptimizer::~CDesignOptimizer()
{
    releaseWindow();
    if (m_iterator != nullptr)
        m_iterator->release();
}

void CDesignOptimizer::releaseWindow()
{
    for (CNormCoord* node : m_window)
        delete node;
    m_window.clear();
}

bool CDesignOptimizer::start(UEPI::IStitchIterator* iterator)
{
    auto* stitches = dynamic_cast<CStitchIterator*>(iterator);
    if (stitches == nullptr)
        return false;
    stitches->addRef();
    if (m_iterator != nullptr)
        m_iterator->release();
    m_iterator = stitches;
    releaseWindow();
    m_counter = 0;
    m_lastLayer = nullptr;
    while (CNormCoord::getFreeCount() > 0 && addNode()) {
    }
    return true;
}

bool CDesignOptimizer::addNode()
{
    if (m_iterator == nullptr || m_iterator->getNext() == nullptr)
        return false;
    CStopLayer* layer = m_iterator->getPreviousLayer();
    const bool newLayer = !m_window.empty() && layer != m_lastLayer;
    m_lastLayer = layer;
    auto* node = new CNormCoord(m_iterator->getPreviousCoord(), m_counter++, newLayer ? 1 : 0);
    if (node == nullptr)
        return false;
    if (!m_window.empty()) {
        m_window.back()->setNext(node);
        m_window.back()->storeDistanceToNext();
    }
    m_window.push_back(node);
    checkWindow();
    return true;
}

void CDesignOptimizer::checkWindow()
{
    // From the node after the head to the one before the new node's
    // predecessor: their neighbours are all in the window.
    for (std::size_t i = 1; i + 2 < m_window.size(); ++i) {
        CNormCoord* node = m_window[i];
        if (node->getDistanceToNext() >= m_minLength)
            continue;
        if (m_mode == 1) {
            markShort(node);
            markShort(m_window[i + 1]);
            continue;
        }
        if (bendingCost(i) <= bendingCost(i + 1))
            movePoint(i, i + 1, i - 1);
        else
            movePoint(i + 1, i, i + 2);
    }
}

void CDesignOptimizer::markShort(CNormCoord* node)
{
    node->beginEdit();
    if (CStitchCoord* copy = node->getWorkingCopy())
        copy->setFlag(kShortFlag, true);
}

double CDesignOptimizer::bendingCost(std::size_t index) const
{
    if (index == 0 || index + 1 >= m_window.size())
        return 10.0;
    const CStitchCoord& here = *m_window[index]->getCurrent();
    const CStitchCoord& before = *m_window[index - 1]->getCurrent();
    const CStitchCoord& after = *m_window[index + 1]->getCurrent();
    double cost = std::fabs(direction(here, before) - direction(after, here));
    if ((here.getFlags() & kMovedFlag) != 0)
        cost += 0.7;
    return cost;
}

void CDesignOptimizer::movePoint(std::size_t moving, std::size_t fixed, std::size_t target)
{
    if (target >= m_window.size())
        return;
    CNormCoord* node = m_window[moving];
    node->beginEdit();
    CStitchCoord* copy = node->getWorkingCopy();
    if (copy == nullptr)
        return;
    const CStitchCoord& anchor = *m_window[fixed]->getCurrent();
    const CStitchCoord& goal = *m_window[target]->getCurrent();
    const double startX = copy->getX();
    const double startY = copy->getY();
    for (int g = 30; g >= 2 && distance(anchor, *copy) < m_minLength; --g) {
        const double x = std::floor(startX + (double{goal.getX()} - startX) / g + 0.5);
        const double y = std::floor(startY + (double{goal.getY()} - startY) / g + 0.5);
        copy->setPosition(static_cast<float>(x), static_cast<float>(y));
    }
    if (m_mode != 3) {
        copy->setFlag(kMovedFlag, true);
        copy->setFlag(kStillShortFlag, distance(anchor, *copy) < m_minLength);
    }
    if (moving > 0)
        m_window[moving - 1]->storeDistanceToNext();
    node->storeDistanceToNext();
}

bool CDesignOptimizer::advance(std::int32_t& type, bool optimize, CNormCoord*& head, CNormCoord*& out)
{
    if (m_window.empty())
        return false;
    head = m_window.front();
    CNormCoord* next = m_window.size() > 1 ? m_window[1] : nullptr;
    if (optimize) {
        if (next != nullptr && head->getDistanceToNext() + 0.5 < m_minLength) {
            traceText(TCSI::eTraceInfo, "Stitch Index: " + std::to_string(head->getFirst()) + ": Distance " +
                                            number(head->getDistanceToNext()));
            if (m_mode != 3) {
                markShort(head);
                markShort(next);
            }
        }
        if ((head->getCurrent()->getFlags() & kMovedFlag) != 0)
            traceText(TCSI::eTraceInfo, "Stitch Index: " + std::to_string(head->getFirst()) +
                                            ": Distance to Org: " + number(head->getMovedDistance()));
    } else {
        for (CNormCoord* n : {head, next})
            if (n != nullptr && n->getDesignCoord() != nullptr)
                n->getDesignCoord()->setFlag(kShortFlag | kMovedFlag, false);
    }
    out = next;
    if (next == nullptr)
        type = eNoOutput;
    else
        type = next->getSecond() != 0 ? std::int32_t{eColorChange} : next->getCurrent()->getType();
    return true;
}

bool CDesignOptimizer::nextAbsolute(std::uint32_t& x, std::uint32_t& y, std::int32_t& type, bool optimize)
{
    CNormCoord* head = nullptr;
    CNormCoord* out = nullptr;
    if (!advance(type, optimize, head, out))
        return false;
    // Without optimizing the design's own points go out.
    CNormCoord* shown = out != nullptr ? out : head;
    const CStitchCoord* point = optimize || shown->getDesignCoord() == nullptr ? shown->getCurrent()
                                                                                : shown->getDesignCoord();
    point->getPosition(x, y);
    if (optimize) {
        if (m_mode == 1 || m_mode == 2 || m_mode == 4)
            head->writeBackFlags();
        if (m_mode >= 2 && m_mode <= 4) {
            const std::uint8_t type0 = head->getDesignCoord() != nullptr ? head->getDesignCoord()->getType() : 0;
            head->writeBackPosition();
            if (head->getDesignCoord() != nullptr)
                head->getDesignCoord()->setType(type0);
        }
    }
    m_window.pop_front();
    delete head;
    addNode();
    return true;
}

bool CDesignOptimizer::nextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& type, bool optimize)
{
    if (m_window.empty())
        return false;
    CNormCoord* front = m_window.front();
    const CStitchCoord headPoint = optimize || front->getDesignCoord() == nullptr ? *front->getCurrent()
                                                                                  : *front->getDesignCoord();
    std::uint32_t rawX = 0;
    std::uint32_t rawY = 0;
    if (!nextAbsolute(rawX, rawY, type, optimize))
        return false;
    if (type == eNoOutput) {
        dx = 0;
        dy = 0;
        return true;
    }
    float x = 0.0F;
    float y = 0.0F;
    std::memcpy(&x, &rawX, sizeof x);
    std::memcpy(&y, &rawY, sizeof y);
    dx = static_cast<std::int8_t>(static_cast<std::int32_t>(x - headPoint.getX()));
    dy = static_cast<std::int8_t>(static_cast<std::int32_t>(y - headPoint.getY()));
    return true;
}

} // namespace UEPExp

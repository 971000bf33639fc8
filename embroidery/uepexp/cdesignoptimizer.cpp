/*
 * Reads stitches through a sliding window of nodes and marks or moves points that lie too close
 * together before handing them out. start fills the window; each call to nextAbsolute or nextDelta
 * then takes the head off and lets addNode refill the back. Edits are made on working copies in
 * the nodes and reach the design only when the head leaves with optimizing on. The mode decides
 * the treatment: 1 only marks, 2 and 4 move and mark, 3 moves without marking.
 */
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

    double distance(const CStitchCoord& a, const CStitchCoord& b) { return CNormCoord::distance(a, b); }

    double direction(const CStitchCoord& from, const CStitchCoord& to)
    {
        return std::atan2(double { to.getY() } - double { from.getY() }, double { to.getX() } - double { from.getX() });
    }

    // Unlike std::to_string, %g drops trailing zeros: 4.25 stays "4.25".
    std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

} // namespace

CDesignOptimizer::CDesignOptimizer(std::uint32_t mode, double minLength)
    : mMinLength(minLength * 10.0)
    , mMode(mode)
{
}

CDesignOptimizer::~CDesignOptimizer()
{
    releaseWindow();
    if (mIterator != nullptr)
        mIterator->release();
}

void CDesignOptimizer::releaseWindow()
{
    for (CNormCoord* node : mWindow)
        delete node;
    mWindow.clear();
}

bool CDesignOptimizer::start(UEPI::IStitchIterator* iterator)
{
    auto* stitches = dynamic_cast<CStitchIterator*>(iterator);
    if (stitches == nullptr)
        return false;
    // The new reference is taken before the old one is released, so restarting with the same
    // iterator cannot drop its last reference.
    stitches->addRef();
    if (mIterator != nullptr)
        mIterator->release();
    mIterator = stitches;
    releaseWindow();
    mCounter = 0;
    mLastLayer = nullptr;
    while (CNormCoord::getFreeCount() > 0 && addNode()) {}
    return true;
}

bool CDesignOptimizer::addNode()
{
    if (mIterator == nullptr || mIterator->getNext() == nullptr)
        return false;
    // getNext has already stepped on, so the stitch just read is the iterator's previous one, for
    // layer and point alike.
    CStopLayer* layer = mIterator->getPreviousLayer();
    const bool newLayer = !mWindow.empty() && layer != mLastLayer;
    mLastLayer = layer;
    auto* node = new CNormCoord(mIterator->getPreviousCoord(), mCounter++, newLayer ? 1 : 0);
    if (node == nullptr)
        return false;
    if (!mWindow.empty()) {
        // A node's distance can be stored only once its successor is linked, so the newest node
        // waits for the next call.
        mWindow.back()->setNext(node);
        mWindow.back()->storeDistanceToNext();
    }
    mWindow.push_back(node);
    checkWindow();
    return true;
}

void CDesignOptimizer::checkWindow()
{
    // From the node after the head to the one before the new node's
    // predecessor: their neighbours are all in the window.
    for (std::size_t i = 1; i + 2 < mWindow.size(); ++i) {
        CNormCoord* node = mWindow[i];
        if (node->getDistanceToNext() >= mMinLength)
            continue;
        if (mMode == 1) {
            markShort(node);
            markShort(mWindow[i + 1]);
            continue;
        }
        // The point that bends the line less is moved, away from its partner and towards its outer
        // neighbour.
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
    // 10.0 lies above any computed cost: two atan2 angles differ by at most about 6.28, and the
    // surcharge adds 0.7.
    if (index == 0 || index + 1 >= mWindow.size())
        return 10.0;
    const CStitchCoord& here = *mWindow[index]->getCurrent();
    const CStitchCoord& before = *mWindow[index - 1]->getCurrent();
    const CStitchCoord& after = *mWindow[index + 1]->getCurrent();
    // Both directions run backwards along the path, so three points in a straight line cost 0. For
    // (10,0), (0,0), (0,10) the angles are 0 and -1.57, a cost of 1.57.
    double cost = std::fabs(direction(here, before) - direction(after, here));
    // The surcharge steers the choice towards a point that has not been moved yet.
    if ((here.getFlags() & kMovedFlag) != 0)
        cost += 0.7;
    return cost;
}

void CDesignOptimizer::movePoint(std::size_t moving, std::size_t fixed, std::size_t target)
{
    if (target >= mWindow.size())
        return;
    CNormCoord* node = mWindow[moving];
    node->beginEdit();
    CStitchCoord* copy = node->getWorkingCopy();
    if (copy == nullptr)
        return;
    const CStitchCoord& anchor = *mWindow[fixed]->getCurrent();
    const CStitchCoord& goal = *mWindow[target]->getCurrent();
    const double startX = copy->getX();
    const double startY = copy->getY();
    // Each try starts from the original position and goes 1/g of the way to the goal, rounded to
    // whole coordinates. From 0 towards 60 the first try gives 2 and the last, at g = 2, gives 30.
    // The point therefore goes about half way at most and may still be too close, which
    // kStillShortFlag records.
    for (int g = 30; g >= 2 && distance(anchor, *copy) < mMinLength; --g) {
        const double x = std::floor(startX + (double { goal.getX() } - startX) / g + 0.5);
        const double y = std::floor(startY + (double { goal.getY() } - startY) / g + 0.5);
        copy->setPosition(static_cast<float>(x), static_cast<float>(y));
    }
    if (mMode != 3) {
        copy->setFlag(kMovedFlag, true);
        copy->setFlag(kStillShortFlag, distance(anchor, *copy) < mMinLength);
    }
    // The move changes the segments on both sides of the point, so both stored distances are
    // renewed.
    if (moving > 0)
        mWindow[moving - 1]->storeDistanceToNext();
    node->storeDistanceToNext();
}

bool CDesignOptimizer::advance(std::int32_t& type, bool optimize, CNormCoord*& head, CNormCoord*& out)
{
    if (mWindow.empty())
        return false;
    head = mWindow.front();
    CNormCoord* next = mWindow.size() > 1 ? mWindow[1] : nullptr;
    if (optimize) {
        // The 0.5 is a tolerance: with a minimum of 5, a distance of 4.4 is reported and 4.6 is
        // not.
        if (next != nullptr && head->getDistanceToNext() + 0.5 < mMinLength) {
            traceText(TCSI::eTraceInfo,
                "Stitch Index: " + std::to_string(head->getFirst()) + ": Distance "
                    + number(head->getDistanceToNext()));
            if (mMode != 3) {
                markShort(head);
                markShort(next);
            }
        }
        if ((head->getCurrent()->getFlags() & kMovedFlag) != 0)
            traceText(TCSI::eTraceInfo,
                "Stitch Index: " + std::to_string(head->getFirst())
                    + ": Distance to Org: " + number(head->getMovedDistance()));
    } else {
        // Marks left on the design's points by an earlier optimizing pass are cleared here.
        for (CNormCoord* n : { head, next })
            if (n != nullptr && n->getDesignCoord() != nullptr)
                n->getDesignCoord()->setFlag(kShortFlag | kMovedFlag, false);
    }
    out = next;
    if (next == nullptr)
        type = eNoOutput;
    else
        type = next->getSecond() != 0 ? std::int32_t { eColorChange } : next->getCurrent()->getType();
    return true;
}

// The point handed out is the one after the head. With three points in the window, the calls give
// the second, the third, then eNoOutput with the third's position, and after that false.
bool CDesignOptimizer::nextAbsolute(std::uint32_t& x, std::uint32_t& y, std::int32_t& type, bool optimize)
{
    CNormCoord* head = nullptr;
    CNormCoord* out = nullptr;
    if (!advance(type, optimize, head, out))
        return false;
    // Without optimizing the design's own points go out.
    CNormCoord* shown = out != nullptr ? out : head;
    const CStitchCoord* point
        = optimize || shown->getDesignCoord() == nullptr ? shown->getCurrent() : shown->getDesignCoord();
    // The position is read before the head is deleted, since at the end of the design the point
    // shown is the head's own.
    point->getPosition(x, y);
    if (optimize) {
        // The head's position is final by now, because checkWindow moves only nodes from index 1
        // on.
        if (mMode == 1 || mMode == 2 || mMode == 4)
            head->writeBackFlags();
        if (mMode >= 2 && mMode <= 4) {
            // The type is saved and put back so that writing the position leaves the design
            // point's type as it was.
            const std::uint8_t type0 = head->getDesignCoord() != nullptr ? head->getDesignCoord()->getType() : 0;
            head->writeBackPosition();
            if (head->getDesignCoord() != nullptr)
                head->getDesignCoord()->setType(type0);
        }
    }
    mWindow.pop_front();
    // One node goes before at most one is added, so the window never outgrows the size start gave
    // it.
    delete head;
    addNode();
    return true;
}

bool CDesignOptimizer::nextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& type, bool optimize)
{
    if (mWindow.empty())
        return false;
    CNormCoord* front = mWindow.front();
    // A copy is needed because nextAbsolute deletes the head before the difference is taken.
    const CStitchCoord headPoint
        = optimize || front->getDesignCoord() == nullptr ? *front->getCurrent() : *front->getDesignCoord();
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
    // The raw values carry the bits of floats; memcpy turns them back without converting the
    // number.
    std::memcpy(&x, &rawX, sizeof x);
    std::memcpy(&y, &rawY, sizeof y);
    // The difference is cut towards zero: from 100 to 87.5 gives -12.
    dx = static_cast<std::int8_t>(static_cast<std::int32_t>(x - headPoint.getX()));
    dy = static_cast<std::int8_t>(static_cast<std::int32_t>(y - headPoint.getY()));
    return true;
}

} // namespace UEPExp

/*
 * Numbers and counts design elements, and walks the tree formed by their next, first-element and
 * parent links. The walk descends into combinations but hands out only leaves. When a list ends,
 * following climbs through the parents to find where to go on.
 */
#include "embroidery/uepexp/cdesigncontainer.h"

#include "frame/ossi/iosservicemgr.h"

namespace UEPExp {

namespace {
    std::atomic<std::int32_t> gNextId { 1 };
    std::atomic<std::int32_t> gLiveCount { 0 };
} // namespace

CDesignContainer::CDesignContainer()
    : mId(gNextId.fetch_add(1))
{
    gLiveCount.fetch_add(1);
}

CDesignContainer::~CDesignContainer() { gLiveCount.fetch_sub(1); }

std::int32_t CDesignContainer::getLiveCount() { return gLiveCount.load(); }

namespace {

    // The element after c in depth-first order once c's own elements are done.
    CDesignContainer* following(const CDesignContainer* c, const CDesignContainer* end)
    {
        // In a list A, [B, C], D the step from C finds no next element, climbs to the combination
        // and answers D. Reaching end stops the climb.
        while (c != nullptr && c != end) {
            if (c->getNextElement() != nullptr)
                return c->getNextElement();
            c = c->getParent();
        }
        return nullptr;
    }

} // namespace

CDesignContainer* CDesignContainer::firstLeafFrom(CDesignContainer* c, const CDesignContainer* end)
{
    while (c != nullptr) {
        if (c->asCombinedDesign() == nullptr)
            return c;
        // An empty combination is stepped over; if it is end itself, the walk is over.
        if (c->getFirstElement() != nullptr)
            c = c->getFirstElement();
        else if (c == end)
            return nullptr;
        else
            c = following(c, end);
    }
    return nullptr;
}

CDesignContainer* CDesignContainer::getNextInWalk(const CDesignContainer* end) const
{
    if (this == end)
        return nullptr;
    return firstLeafFrom(following(this, end), end);
}

std::int32_t CDesignContainer::incrementRef() { return OSSI::atomicIncrement(mRefCount); }

std::int32_t CDesignContainer::decrementRef() { return OSSI::atomicDecrement(mRefCount); }

} // namespace UEPExp

/*
 * Offers a flat and a depth-first way through linked design elements, both handing out the current
 * element and then stepping on. For a list [A, B], C the flat iterator counts 2 and the
 * depth-first one 3.
 */
#include "embroidery/uepexp/cdesigniterator.h"

#include "embroidery/uepexp/cdesigncontainer.h"

namespace UEPExp {

std::int32_t CIDesignIterator::getCount()
{
    // Counting starts at mStart and leaves mCurrent alone, so it can be called in mid-walk.
    std::int32_t count = 0;
    for (CDesignContainer* c = mStart; c != nullptr; c = c->getNextElement())
        ++count;
    return count;
}

UEPI::IDesign* CIDesignIterator::getCurrent() { return mCurrent != nullptr ? mCurrent->asIDesign() : nullptr; }

UEPI::IDesign* CIDesignIterator::getNext()
{
    if (mCurrent == nullptr)
        return nullptr;
    UEPI::IDesign* design = mCurrent->asIDesign();
    mCurrent = mCurrent->getNextElement();
    return design;
}

// mRoot must be set before mStart, which uses it as the walk's limit. A null element gives an
// empty walk.
CDesignIterator::CDesignIterator(CDesignContainer* element)
    : mRoot(element != nullptr ? element->getParent() : nullptr)
    , mStart(CDesignContainer::firstLeafFrom(element, mRoot))
    , mCurrent(mStart)
{
}

std::int32_t CDesignIterator::getCount()
{
    std::int32_t count = 0;
    for (CDesignContainer* c = mStart; c != nullptr; c = c->getNextInWalk(mRoot))
        ++count;
    return count;
}

UEPI::IDesign* CDesignIterator::getCurrent() { return mCurrent != nullptr ? mCurrent->asIDesign() : nullptr; }

UEPI::IDesign* CDesignIterator::getNext()
{
    if (mCurrent == nullptr)
        return nullptr;
    UEPI::IDesign* design = mCurrent->asIDesign();
    mCurrent = mCurrent->getNextInWalk(mRoot);
    return design;
}

} // namespace UEPExp

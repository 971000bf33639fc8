/*
 * Looks up a design or a colour layer in a combined design by walking an iterator that the
 * implementing class supplies. Each lookup creates its own iterator and steps from the first
 * element, so its cost grows with the position of the match. Null means either that no iterator
 * could be had or that nothing matched.
 */
#include "embroidery/uepi/icombineddesign.h"

#include "embroidery/uepi/istoplayeriterator.h"

namespace UEPI {

IDesign* ICombinedDesign::findDesign(std::int32_t id)
{
    CIteratorAccess<IDesignIterator*> it;
    createDesignIterator(it);
    if (!it)
        return nullptr;
    for (IDesign* design = it->getNext(); design != nullptr; design = it->getNext())
        if (design->getId() == id)
            return design;
    return nullptr;
}

IDesign* ICombinedDesign::getDesignAt(std::int32_t index)
{
    CIteratorAccess<IDesignIterator*> it;
    createDesignIterator(it);
    if (!it)
        return nullptr;
    const auto wanted = static_cast<std::int16_t>(index);
    std::int16_t position = 0;
    // The position advances in the same loop step as the iterator, so index 2 returns what the
    // third getNext() delivers.
    for (IDesign* design = it->getNext(); design != nullptr; design = it->getNext(), ++position)
        if (position == wanted)
            return design;
    return nullptr;
}

IStopLayer* ICombinedDesign::getStopLayerAt(std::int32_t index)
{
    CIteratorAccess<IStopLayerIterator*> it;
    createStopLayerIterator(it);
    if (!it)
        return nullptr;
    const auto wanted = static_cast<std::int16_t>(index);
    std::int16_t position = 0;
    for (IStopLayer* layer = it->getNext(); layer != nullptr; layer = it->getNext(), ++position)
        if (position == wanted)
            return layer;
    return nullptr;
}

} // namespace UEPI

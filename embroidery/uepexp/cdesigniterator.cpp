#include "embroidery/uepexp/cdesigniterator.h"

#include "embroidery/uepexp/cdesigncontainer.h"

namespace UEPExp {

std::int32_t CIDesignIterator::getCount()
{
    std::int32_t count = 0;
    for (CDesignContainer* c = m_start; c != nullptr; c = c->getNextElement())
        ++count;
    return count;
}

UEPI::IDesign* CIDesignIterator::getCurrent()
{
    return m_current != nullptr ? m_current->asIDesign() : nullptr;
}

UEPI::IDesign* CIDesignIterator::getNext()
{
    if (m_current == nullptr)
        return nullptr;
    UEPI::IDesign* design = m_current->asIDesign();
    m_current = m_current->getNextElement();
    return design;
}

CDesignIterator::CDesignIterator(CDesignContainer* element)
    : m_root(element != nullptr ? element->getParent() : nullptr),
      m_start(CDesignContainer::firstLeafFrom(element, m_root)), m_current(m_start)
{
}

std::int32_t CDesignIterator::getCount()
{
    std::int32_t count = 0;
    for (CDesignContainer* c = m_start; c != nullptr; c = c->getNextInWalk(m_root))
        ++count;
    return count;
}

UEPI::IDesign* CDesignIterator::getCurrent()
{
    return m_current != nullptr ? m_current->asIDesign() : nullptr;
}

UEPI::IDesign* CDesignIterator::getNext()
{
    if (m_current == nullptr)
        return nullptr;
    UEPI::IDesign* design = m_current->asIDesign();
    m_current = m_current->getNextInWalk(m_root);
    return design;
}

} // namespace UEPExp

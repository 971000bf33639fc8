#include "usp/usp/celementvector.h"

#include "trace/seri/ccomplexcollection.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/usptrace.h"

#include <algorithm>

namespace USP {

namespace {

constexpr const char* kSource = "celementvector";

} // namespace

CElementVector::CElementVector(IElementFactory* factory) : m_factory(factory) {}

CElementVector::CElementVector(const CElementVector& other)
    : SERI::IComplexType(), m_elements(other.m_elements), m_factory(other.m_factory)
{
    for (AElement* element : m_elements)
        element->addRef();
}

CElementVector& CElementVector::operator=(const CElementVector& other)
{
    if (&other == this) {
        TCSI::assertFailed(kSource, 336);
        return *this;
    }
    for (AElement* element : other.m_elements)
        element->addRef();
    clear();
    m_elements = other.m_elements;
    m_factory = other.m_factory;
    return *this;
}

CElementVector::~CElementVector()
{
    clear();
}

void CElementVector::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<TElements> items("Child", &m_elements, m_factory);
    sink.addCollection(items);
}

void CElementVector::describeElements(SERI::ISerContext& sink, const char* name)
{
    SERI::CComplexCollection<TElements> items(name, &m_elements, m_factory);
    sink.addCollection(items);
}

void CElementVector::readFrom(SERI::IInputStreamer& streamer)
{
    if (!m_elements.empty()) {
        TCSI::assertFailed(kSource, __LINE__);
        clear();
    }
    SERI::IComplexType::readFrom(streamer);
    retainElements();
}

void CElementVector::retainElements()
{
    // The vector releases one reference per element; the elements read
    // come without one.
    for (AElement* element : m_elements)
        element->addRef();
}

void CElementVector::setObjectId(std::uint16_t)
{
    reportMisuse("CElementVector::setObjectId()  die ObjectID wird anscheinend nicht ben\xC3\xB6tigt, spart 2 bytes",
                 kSource, 409);
}

bool CElementVector::fitsLevel(const AElement* element) const
{
    return m_elements.empty() || m_elements.front()->getType() == element->getType();
}

bool CElementVector::add(AElement* element)
{
    if (element == nullptr || !fitsLevel(element))
        return false;
    element->addRef();
    m_elements.push_back(element);
    return true;
}

bool CElementVector::insertAt(AElement* element, std::int32_t index)
{
    if (element == nullptr || index < 0 || index > size() || !fitsLevel(element))
        return false;
    element->addRef();
    m_elements.insert(m_elements.begin() + index, element);
    return true;
}

bool CElementVector::remove(AElement* element)
{
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (element == nullptr || it == m_elements.end())
        return false;
    m_elements.erase(it);
    element->release();
    return true;
}

AElement* CElementVector::find(const AElement* element) const
{
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    return element != nullptr && it != m_elements.end() ? *it : nullptr;
}

std::int32_t CElementVector::indexOf(const AElement* element) const
{
    const auto it = std::find(m_elements.begin(), m_elements.end(), element);
    return element != nullptr && it != m_elements.end() ? static_cast<std::int32_t>(it - m_elements.begin()) : -1;
}

RcElementPtr CElementVector::getAt(std::int32_t index) const
{
    return index >= 0 && index < size() ? RcElementPtr(m_elements[static_cast<std::size_t>(index)]) : RcElementPtr();
}

void CElementVector::clear()
{
    TElements elements;
    elements.swap(m_elements);
    for (AElement* element : elements)
        AElement::release(element);
}

bool CElementVector::hasUniformLevel() const
{
    if (m_elements.empty())
        return false;
    const std::int32_t level = m_elements.front()->getType();
    return std::all_of(m_elements.begin(), m_elements.end(),
                       [level](const AElement* element) { return element->getType() == level; });
}

void CElementVector::reverse()
{
    std::reverse(m_elements.begin(), m_elements.end());
}

void CElementVector::toggle(const CElementVector& other)
{
    // A copy: the other may be this vector.
    const TElements elements = other.m_elements;
    for (AElement* element : elements) {
        if (find(element) != nullptr)
            remove(element);
        else
            add(element);
    }
}

} // namespace USP

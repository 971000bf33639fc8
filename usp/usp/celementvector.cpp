/*
 * Keeps an ordered list of raw element pointers and holds one reference for each entry. Copying,
 * add and insertAt take that reference, remove and clear give it back. The level is checked only
 * by add and insertAt, against the first entry; a reading fills the list directly, without
 * references, and so has to be followed by retainElements.
 */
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

CElementVector::CElementVector(IElementFactory* factory)
    : mFactory(factory)
{
}

CElementVector::CElementVector(const CElementVector& other)
    : SERI::IComplexType()
    , mElements(other.mElements)
    , mFactory(other.mFactory)
{
    for (AElement* element : mElements)
        element->addRef();
}

CElementVector& CElementVector::operator=(const CElementVector& other)
{
    if (&other == this) {
        // The number is fixed and not the current line. The test of this class looks for it, so it
        // stays when lines move.
        TCSI::assertFailed(kSource, 336);
        return *this;
    }
    // The new references come before the old ones go. An element held once by each vector goes
    // from 2 to 3 and back to 2, and does not drop in between.
    for (AElement* element : other.mElements)
        element->addRef();
    clear();
    mElements = other.mElements;
    mFactory = other.mFactory;
    return *this;
}

CElementVector::~CElementVector() { clear(); }

void CElementVector::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<TElements> items("Child", &mElements, mFactory);
    sink.addCollection(items);
}

void CElementVector::describeElements(SERI::ISerContext& sink, const char* name)
{
    SERI::CComplexCollection<TElements> items(name, &mElements, mFactory);
    sink.addCollection(items);
}

void CElementVector::readFrom(SERI::IInputStreamer& streamer)
{
    if (!mElements.empty()) {
        TCSI::assertFailed(kSource, __LINE__);
        // Entries left here would be counted a second time by retainElements, which goes over the
        // whole list.
        clear();
    }
    SERI::IComplexType::readFrom(streamer);
    retainElements();
}

// Call it once after each reading. A second call would add references that clear does not give
// back.
void CElementVector::retainElements()
{
    // The vector releases one reference per element; the elements read
    // come without one.
    for (AElement* element : mElements)
        element->addRef();
}

void CElementVector::setObjectId(std::uint16_t)
{
    reportMisuse("CElementVector::setObjectId()  die ObjectID wird anscheinend nicht ben\xC3\xB6tigt, spart 2 bytes",
        kSource, 409);
}

// The element must not be null; callers check that first. An empty vector accepts any level, and
// its first entry then sets the level.
bool CElementVector::fitsLevel(const AElement* element) const
{
    return mElements.empty() || mElements.front()->getType() == element->getType();
}

// Duplicates are accepted: an element added twice has two entries and two references, and remove
// takes off the first entry only.
bool CElementVector::add(AElement* element)
{
    if (element == nullptr || !fitsLevel(element))
        return false;
    element->addRef();
    mElements.push_back(element);
    return true;
}

bool CElementVector::insertAt(AElement* element, std::int32_t index)
{
    if (element == nullptr || index < 0 || index > size() || !fitsLevel(element))
        return false;
    element->addRef();
    mElements.insert(mElements.begin() + index, element);
    return true;
}

bool CElementVector::remove(AElement* element)
{
    const auto it = std::find(mElements.begin(), mElements.end(), element);
    if (element == nullptr || it == mElements.end())
        return false;
    // The entry goes first, because the release may destroy the element.
    mElements.erase(it);
    element->release();
    return true;
}

AElement* CElementVector::find(const AElement* element) const
{
    const auto it = std::find(mElements.begin(), mElements.end(), element);
    return element != nullptr && it != mElements.end() ? *it : nullptr;
}

std::int32_t CElementVector::indexOf(const AElement* element) const
{
    const auto it = std::find(mElements.begin(), mElements.end(), element);
    return element != nullptr && it != mElements.end() ? static_cast<std::int32_t>(it - mElements.begin()) : -1;
}

RcElementPtr CElementVector::getAt(std::int32_t index) const
{
    return index >= 0 && index < size() ? RcElementPtr(mElements[static_cast<std::size_t>(index)]) : RcElementPtr();
}

void CElementVector::clear()
{
    // The list is emptied before the first release, so code that runs while an element is
    // destroyed finds an empty vector and no pointers already released.
    TElements elements;
    elements.swap(mElements);
    for (AElement* element : elements)
        AElement::release(element);
}

bool CElementVector::hasUniformLevel() const
{
    if (mElements.empty())
        return false;
    const std::int32_t level = mElements.front()->getType();
    return std::all_of(
        mElements.begin(), mElements.end(), [level](const AElement* element) { return element->getType() == level; });
}

void CElementVector::reverse() { std::reverse(mElements.begin(), mElements.end()); }

void CElementVector::toggle(const CElementVector& other)
{
    // A copy: the other may be this vector.
    const TElements elements = other.mElements;
    for (AElement* element : elements) {
        if (find(element) != nullptr)
            remove(element);
        else
            add(element);
    }
}

} // namespace USP

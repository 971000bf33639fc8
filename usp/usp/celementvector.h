#pragma once

#include "trace/seri/icomplextype.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <vector>

namespace SERI {
class ISerContext;
}

namespace USP {

class AElement;
class IElementFactory;

// An ordered list of counted elements of one level: the children of an
// element, a selection, an argument of an edit command. Stored as the
// collection "Child" of "Element"s, made by the element factory.
class CElementVector : public SERI::IComplexType {
public:
    using TElements = std::vector<AElement*>;
    using const_iterator = TElements::const_iterator;

    explicit CElementVector(IElementFactory* factory = nullptr);
    // Shares the elements and takes the factory.
    CElementVector(const CElementVector& other);
    CElementVector& operator=(const CElementVector& other);
    // Releases every element.
    ~CElementVector() override;

    const char* getClassName() const override { return "ElementVector"; }
    void describe(SERI::ISerContext& sink) override;
    // The vector must be empty; every element read is counted once.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return 0; }
    std::int32_t getVersion() const override { return 0; }
    // An element vector has no object id: an Error line and an assertion.
    void setObjectId(std::uint16_t id) override;
    void setVersion(std::int32_t) override {}

    // False for null and for an element of another level than the first.
    bool add(AElement* element);
    // Before the index; the size appends, beyond it is false.
    bool insertAt(AElement* element, std::int32_t index);
    // By identity; false when absent.
    bool remove(AElement* element);
    AElement* find(const AElement* element) const;
    // -1 when absent and for null.
    std::int32_t indexOf(const AElement* element) const;
    // Counted; null outside the vector.
    RcElementPtr getAt(std::int32_t index) const;
    std::int32_t size() const { return static_cast<std::int32_t>(mElements.size()); }
    bool empty() const { return mElements.empty(); }
    void clear();
    // False for an empty vector.
    bool hasUniformLevel() const;
    void reverse();
    // Each element of the other: removed when present, else appended when
    // it fits the level.
    void toggle(const CElementVector& other);
    const_iterator begin() const { return mElements.begin(); }
    const_iterator end() const { return mElements.end(); }

    // For an owner that stores the vector as its own attribute: the
    // collection into the owner's sink, and after reading one reference on
    // each element read.
    void describeElements(SERI::ISerContext& sink, const char* name);
    void retainElements();

    IElementFactory* getElementFactory() const { return mFactory; }
    void setElementFactory(IElementFactory* factory) { mFactory = factory; }

private:
    bool fitsLevel(const AElement* element) const;

    TElements mElements;
    IElementFactory* mFactory;
};

} // namespace USP

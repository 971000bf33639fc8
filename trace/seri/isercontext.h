#pragma once

namespace SERI {

class CComplexAttribute;
class ICollectionAttribute;
class IComplexType;
class ISimpleAttribute;

// The attribute sink that describe() talks to.
class ISerContext {
public:
    virtual ~ISerContext() = default;
    virtual void reserved() {}
    // 0 for most forms; the compact-XML writer answers 2.
    virtual int getForm() const { return 0; }
    virtual bool hasElement(const char*) { return false; }
    virtual void addObject(IComplexType& object) = 0;
    virtual void addCollection(ICollectionAttribute& collection) = 0;
    virtual void addComplexAttribute(CComplexAttribute& attribute) = 0;
    virtual void addSimpleAttribute(ISimpleAttribute& attribute) = 0;
};

} // namespace SERI

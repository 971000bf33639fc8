#pragma once

#include "trace/seri/icomplextypefactory.h"

namespace USP {

class CAction;
class CCombination;
class CPattern;
class CPatternReference;
class CSegment;
class IErrorManager;
class IOperandFactory;

// Creates the elements of a tree and the objects of their complex
// attributes by class name; every element keeps the factory that made it
// and reaches the error manager and the operand factory through it.
class IElementFactory : public SERI::IComplexTypeFactory {
public:
    ~IElementFactory() override = default;
    // A new element with this factory and every other argument zero, or
    // null (an assertion report) when none could be allocated.
    virtual CAction* createAction() = 0;
    virtual CCombination* createCombination() = 0;
    virtual CPattern* createPattern() = 0;
    virtual CPatternReference* createPatternReference() = 0;
    virtual CSegment* createSegment() = 0;
    // Not owned.
    virtual IErrorManager* getErrorManager() const = 0;
    virtual IOperandFactory* getOperandFactory() const = 0;
};

} // namespace USP

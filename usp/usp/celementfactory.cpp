/*
 * Turns a stored class name, or a direct call for one kind of element, into a new object. The name
 * is compared with the known ones in turn, and an element name leads to the matching typed method,
 * which passes this factory to the new element and sends the result through a shared null check.
 * Parameter sets and operand maps are built on the spot instead. The two pointers given at
 * construction are the only state, and no call changes them.
 */
#include "usp/usp/celementfactory.h"

#include "parameters/pari/crwparamset.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/coperandmap.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/cpatternreference.h"
#include "usp/usp/csegment.h"

#include <cstring>

namespace USP {

namespace {

    constexpr const char* kSource = "celementfactory";

    // The line each creation reports when no object results.
    constexpr std::int32_t kActionLine = 56;
    constexpr std::int32_t kCombinationLine = 68;
    constexpr std::int32_t kPatternLine = 80;
    constexpr std::int32_t kPatternReferenceLine = 91;
    constexpr std::int32_t kSegmentLine = 101;

    // Passes the pointer through unchanged, null included, after reporting a null. T is deduced,
    // so each caller gets its concrete element type back without a cast.
    template <class T> T* checked(T* made, const char* source, std::int32_t line)
    {
        if (made == nullptr)
            TCSI::assertFailed(source, line);
        return made;
    }

    bool is(const char* className, const char* name) { return std::strcmp(className, name) == 0; }

} // namespace

CElementFactory::CElementFactory(IErrorManager* errorManager, IOperandFactory* operandFactory)
    : mErrorManager(errorManager)
    , mOperandFactory(operandFactory)
{
}

SERI::IComplexType* CElementFactory::create(const char* className)
{
    // strcmp needs a real string, so a null name has to be answered before the first comparison.
    if (className == nullptr)
        return nullptr;
    if (is(className, "Action"))
        return createAction();
    if (is(className, "Segment"))
        return createSegment();
    if (is(className, "Pattern"))
        return createPattern();
    if (is(className, "Combination"))
        return createCombination();
    if (is(className, "PatternReference"))
        return createPatternReference();
    if (is(className, "ParameterSet"))
        return new PARI::CRwParamSet;
    // The map gets the operand factory before it is returned, so the caller need not set it.
    if (is(className, "OperandMap")) {
        auto* map = new COperandMap;
        map->setOperandFactory(mOperandFactory);
        return map;
    }
    return nullptr;
}

CAction* CElementFactory::createAction() { return checked(new CAction(this, 0.0F, 0.0F, false), kSource, kActionLine); }

CCombination* CElementFactory::createCombination()
{
    return checked(new CCombination(this), kSource, kCombinationLine);
}

CPattern* CElementFactory::createPattern() { return checked(new CPattern(this, 0.0F, 0.0F), kSource, kPatternLine); }

CPatternReference* CElementFactory::createPatternReference()
{
    return checked(new CPatternReference(this), kSource, kPatternReferenceLine);
}

CSegment* CElementFactory::createSegment() { return checked(new CSegment(this), kSource, kSegmentLine); }

IErrorManager* CElementFactory::getErrorManager() const { return mErrorManager; }

IOperandFactory* CElementFactory::getOperandFactory() const { return mOperandFactory; }

} // namespace USP

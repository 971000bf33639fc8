#include "usp/usp/cpatternreference.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/ielementfactory.h"

namespace USP {

namespace {

    // The level of a pattern: no other class has it.
    constexpr std::int32_t kPatternLevel = 2;

} // namespace

CPatternReference::CPatternReference(IElementFactory* factory)
    : SERI::IReference("PatternReference", "Pattern")
    , mFactory(factory)
{
}

SERI::IComplexType* CPatternReference::createTarget()
{
    return mFactory != nullptr ? mFactory->create("Pattern") : nullptr;
}

void CPatternReference::setTarget(SERI::IComplexType* target)
{
    // A reference whose pattern could not be read is left without one.
    if (target == nullptr) {
        SERI::IReference::setTarget(nullptr);
        return;
    }
    const auto* element = dynamic_cast<const AElement*>(target);
    if (element == nullptr || element->getType() != kPatternLevel) {
        TCSI::assertFailed("cpatternreference", 81);
        return;
    }
    SERI::IReference::setTarget(target);
}

AElement* CPatternReference::getPattern() const { return dynamic_cast<AElement*>(getTarget()); }

} // namespace USP

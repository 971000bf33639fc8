#pragma once

#include "trace/seri/ireference.h"

namespace USP {

class AElement;
class IElementFactory;

// An element that stands for a stored pattern: "PatternReference" with the
// alias "Pattern" and the pattern's object id. The pattern is made by the
// element factory when the reference is resolved and is not counted.
class CPatternReference : public SERI::IReference {
public:
    explicit CPatternReference(IElementFactory* factory);

    // A new empty "Pattern" from the element factory.
    SERI::IComplexType* createTarget() override;
    // Only a pattern is taken (else an assertion report); its object id
    // becomes the reference's. Null leaves the reference without one.
    void setTarget(SERI::IComplexType* target) override;
    // Null until resolved.
    AElement* getPattern() const;

private:
    IElementFactory* mFactory;
};

} // namespace USP

#pragma once

#include "usp/usp/creferencingoperation.h"

#include <cstdint>
#include <string>

namespace USP {

// The width of the referenced element (only segments answer it).
class CWidthOfOperation : public CReferencingOperation {
public:
    static constexpr const char* kDescription
        = "returns the width of the referenced element, i.e. the x-range. this is always positive!";

    CWidthOfOperation() = default;
    explicit CWidthOfOperation(const CElementPointer& pointer)
        : CReferencingOperation(pointer)
    {
    }

    const char* getClassName() const override;
    const std::string& getDescription() override;
    std::int32_t getType() const override;
    // The element's getWidth; false without an element.
    bool getValue(double& out) override;
    RcOperandPtr clone() const override;
};

} // namespace USP

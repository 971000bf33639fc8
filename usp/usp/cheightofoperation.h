#pragma once

#include "usp/usp/creferencingoperation.h"

#include <cstdint>
#include <string>

namespace USP {

// The height of the referenced element (only segments answer it).
class CHeightOfOperation : public CReferencingOperation {
public:
    static constexpr const char* kDescription = "returns the height of the referenced element, i.e. the y-extent.";

    CHeightOfOperation() = default;
    explicit CHeightOfOperation(const CElementPointer& pointer)
        : CReferencingOperation(pointer)
    {
    }

    const char* getClassName() const override;
    const std::string& getDescription() override;
    std::int32_t getType() const override;
    // The element's getHeight; false without an element.
    bool getValue(double& out) override;
    RcOperandPtr clone() const override;
};

} // namespace USP

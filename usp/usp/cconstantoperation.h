/*
 * Declares an operand that answers with a number held in the object itself, so it needs neither
 * children nor a parameter.
 */
#pragma once

#include "usp/usp/ioperand.h"

#include <cstdint>
#include <string>

namespace USP {

// A fixed value, stored as "Value".
class CConstantOperation : public IOperand {
public:
    static constexpr const char* kDescription = "returns a constant value";

    CConstantOperation() = default;
    // Explicit, so that a plain double does not silently become an operand.
    explicit CConstantOperation(double value)
        : mValue(value)
    {
    }

    const char* getClassName() const override;
    void describe(SERI::ISerContext& sink) override;
    bool acceptsOperandType(std::int32_t type) const override;
    std::uint32_t getOperandCount() const override;
    const std::string& getDescription() override;
    std::int32_t getType() const override;
    // Always the value.
    bool getValue(double& out) override;
    bool isComplete() override;
    RcOperandPtr clone() const override;

    void setValue(double value) { mValue = value; }

private:
    // A constant made without a value is already complete and yields 0.0.
    double mValue = 0.0;
};

} // namespace USP

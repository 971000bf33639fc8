#pragma once

#include "usp/usp/ioperand.h"

#include <cstdint>
#include <string>

namespace USP {

// Forwards another operand (a control link or a state output) held as
// child 0. It has no stored form.
class CLinkingOperation : public IOperand {
public:
    static constexpr const char* kDescription = "returns the value of another linked operand";

    CLinkingOperation() = default;
    explicit CLinkingOperation(RcOperandPtr operand);

    const char* getClassName() const override;
    void describe(SERI::ISerContext& sink) override;
    bool acceptsOperandType(std::int32_t type) const override;
    std::uint32_t getOperandCount() const override;
    const std::string& getDescription() override;
    std::int32_t getType() const override;
    // Child 0's answer and value; false without a child.
    bool getValue(double& out) override;
    bool isComplete() override;
    // A new operation on the same linked operand, which is shared.
    RcOperandPtr clone() const override;
};

} // namespace USP

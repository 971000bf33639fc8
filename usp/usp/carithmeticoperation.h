#pragma once

#include "usp/usp/ioperand.h"
#include "usp/usp/usptypes.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace USP {

// The base of the operations that combine children (type codes 15 to 25).
// Stored with the children as the collection "Child", each an "Element"
// made by the operand factory.
class CArithmeticOperation : public IOperand {
public:
    // Any operand of a code from 1 to 25 except linking (4) and referencing
    // (7).
    bool acceptsOperandType(std::int32_t type) const override;
    // As many children as the operation takes, each complete (asked in order
    // up to the first that is not).
    bool isComplete() override;

    void describe(SERI::ISerContext& sink) override;
    // The items read replace the children; only as many as the operation
    // takes are kept.
    void readFrom(SERI::IInputStreamer& streamer) override;
    // Every child must be there.
    void writeTo(SERI::IOutputStreamer& streamer) override;

protected:
    CArithmeticOperation() = default;
    // The operands become the children only when all of them are given.
    void adoptAll(std::initializer_list<RcOperandPtr> operands);
    // The copy receives a clone of every child (the last one cloned first),
    // or no children when one is missing; the copy is answered.
    RcOperandPtr withClonedChildren(IOperand* copy) const;
    // The values of children 0 and 1, 0.0 for one that gives none; false
    // when either is missing.
    bool getTwoValues(double& first, double& second) const;
};

// The parts every operation of a type code shares: its names and child
// count from the type table, its text and its copy.
template <class TOperation, EOperationType kType> class TArithmeticOperation : public CArithmeticOperation {
public:
    const char* getClassName() const override { return getOperationTypeInfo(kType).typeName; }
    std::int32_t getType() const override { return kType; }
    std::uint32_t getOperandCount() const override { return getOperationTypeInfo(kType).operandCount; }
    const std::string& getDescription() override { return storeDescription(TOperation::kDescription); }
    RcOperandPtr clone() const override { return withClonedChildren(new TOperation); }
};

} // namespace USP

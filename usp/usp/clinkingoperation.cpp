/*
 * Passes the value and completeness of operand 0 straight through, adding no calculation. Both are
 * asked of the operand on each call, and both are false while it is missing.
 */
#include "usp/usp/clinkingoperation.h"

#include "usp/usp/usptypes.h"

namespace USP {

CLinkingOperation::CLinkingOperation(RcOperandPtr operand) { setOperand(0, std::move(operand)); }

const char* CLinkingOperation::getClassName() const { return getOperationTypeInfo(eLinking).typeName; }

void CLinkingOperation::describe(SERI::ISerContext&) {}

// Refuses whatever type is asked about, although the operation holds an operand.
bool CLinkingOperation::acceptsOperandType(std::int32_t) const { return false; }

std::uint32_t CLinkingOperation::getOperandCount() const { return getOperationTypeInfo(eLinking).operandCount; }

const std::string& CLinkingOperation::getDescription() { return storeDescription(kDescription); }

std::int32_t CLinkingOperation::getType() const { return eLinking; }

bool CLinkingOperation::getValue(double& out)
{
    const RcOperandPtr linked = getOperand(0);
    return linked && linked->getValue(out);
}

bool CLinkingOperation::isComplete()
{
    const RcOperandPtr linked = getOperand(0);
    return linked && linked->isComplete();
}

// Hands the operand pointer itself to the new operation; the operand is not cloned here.
RcOperandPtr CLinkingOperation::clone() const { return RcOperandPtr(new CLinkingOperation(getOperand(0))); }

} // namespace USP

/*
 * Implements the leaf operand that carries its own number: it takes no children and its evaluation
 * cannot fail. Class name and operand count come from the type table's entry for eConstant.
 */
#include "usp/usp/cconstantoperation.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "usp/usp/usptypes.h"

namespace USP {

const char* CConstantOperation::getClassName() const { return getOperationTypeInfo(eConstant).typeName; }

void CConstantOperation::describe(SERI::ISerContext& sink)
{
    // The attribute gets the member's address, so one description can serve both writing and
    // reading.
    SERI::CSimpleAttribute<double> value("Value", &mValue);
    sink.addSimpleAttribute(value);
}

bool CConstantOperation::acceptsOperandType(std::int32_t) const { return false; }

std::uint32_t CConstantOperation::getOperandCount() const { return getOperationTypeInfo(eConstant).operandCount; }

const std::string& CConstantOperation::getDescription() { return storeDescription(kDescription); }

std::int32_t CConstantOperation::getType() const { return eConstant; }

bool CConstantOperation::getValue(double& out)
{
    out = mValue;
    return true;
}

bool CConstantOperation::isComplete() { return true; }

// A later setValue() on either object does not reach the other.
RcOperandPtr CConstantOperation::clone() const { return RcOperandPtr(new CConstantOperation(mValue)); }

} // namespace USP

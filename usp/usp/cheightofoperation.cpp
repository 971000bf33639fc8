/*
 * Answers with the height of the element it points to, asking that element anew on each call.
 */
#include "usp/usp/cheightofoperation.h"

#include "usp/usp/usptypes.h"

namespace USP {

const char* CHeightOfOperation::getClassName() const { return getOperationTypeInfo(eHeightOf).typeName; }

const std::string& CHeightOfOperation::getDescription() { return storeDescription(kDescription); }

std::int32_t CHeightOfOperation::getType() const { return eHeightOf; }

bool CHeightOfOperation::getValue(double& out)
{
    // Fetched once, so the element tested is the one asked; a missing element leaves out
    // untouched.
    const RcElementPtr element = getElement();
    return element && element->getHeight(out);
}

RcOperandPtr CHeightOfOperation::clone() const { return withPointer(new CHeightOfOperation); }

} // namespace USP

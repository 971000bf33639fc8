#include "usp/usp/cwidthofoperation.h"

#include "usp/usp/usptypes.h"

namespace USP {

const char* CWidthOfOperation::getClassName() const { return getOperationTypeInfo(eWidthOf).typeName; }

const std::string& CWidthOfOperation::getDescription() { return storeDescription(kDescription); }

std::int32_t CWidthOfOperation::getType() const { return eWidthOf; }

bool CWidthOfOperation::getValue(double& out)
{
    const RcElementPtr element = getElement();
    return element && element->getWidth(out);
}

RcOperandPtr CWidthOfOperation::clone() const { return withPointer(new CWidthOfOperation); }

} // namespace USP

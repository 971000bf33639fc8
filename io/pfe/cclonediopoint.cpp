#include "io/pfe/cclonediopoint.h"

#include "io/iopi/iiopointmgr.h"
#include "io/pfe/cattribute.h"
#include "io/pfe/ciopoint.h"
#include "io/pfe/cexpressionnamespace.h"

namespace PFE {

CClonedIOPoint::~CClonedIOPoint()
{
    if (mRegistered != nullptr)
        CIOPoint::unregisterName(mPointId, mRegistered);
}

void CClonedIOPoint::resolveOperands()
{
    if (const CAttribute* pointId = getAttribute("PointId"))
        mPointId = pointId->getString();
    if (const CAttribute* cloneOf = getAttribute("CloneOf"))
        mCloneOf = cloneOf->getString();
    const CExpression* original = findExpression(mCloneOf);
    if (original == nullptr) {
        CExpressionNamespace::reportFault("the cloned IO point '" + mPointId + "' has nothing to clone");
        return;
    }
    if (const CAttribute* pointId = original->getAttribute("PointId"))
        mClonedPointId = pointId->getString();
}

void CClonedIOPoint::registerIOPoints()
{
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance()) {
        IOPI::IIOPoint* point = registry->getIOPoint(mClonedPointId);
        // An unknown id was traced by the registry; nothing is registered.
        if (point != nullptr && CIOPoint::registerName(mPointId, point, getName()))
            mRegistered = point;
    }
    CExpression::registerIOPoints();
}

} // namespace PFE

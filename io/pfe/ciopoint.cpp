/*
 * Gives an emulated point its name, description and raw range from its expression's attributes,
 * and enters it under that name in the IO point registry. configure has to come before
 * registration, because the name and the owner quoted in a fault report are set there. Without a
 * registry, registering and unregistering do nothing.
 */
#include "io/pfe/ciopoint.h"

#include "io/iopi/iiopointmgr.h"
#include "io/pfe/cattribute.h"
#include "io/pfe/cexpression.h"
#include "io/pfe/cexpressionnamespace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace PFE {

void CIOPoint::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> pointId("PointId", &mPointId);
    sink.addSimpleAttribute(pointId);
    SERI::CSimpleAttribute<std::string> description("Description", &mDescription);
    sink.addSimpleAttribute(description);
}

void CIOPoint::configure(CExpression& expression)
{
    mOwner = expression.getName();
    // An id set beforehand wins over the attribute, which lets a point with a fixed name set it in
    // its constructor.
    if (mPointId.empty())
        if (const CAttribute* attribute = expression.getAttribute("PointId"))
            mPointId = attribute->getString();
    if (const CAttribute* attribute = expression.getAttribute("Description"))
        mDescription = attribute->getString();
}

void CIOPoint::registerAtIOPointMGR(IOPI::IIOPoint* point) { registerName(mPointId, point, mOwner); }

bool CIOPoint::registerName(const std::string& name, IOPI::IIOPoint* point, const std::string& owner)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr)
        return false;
    if (registry->hasIOPoint(name)) {
        CExpressionNamespace::reportFault(
            "the IO point name '" + name + "' is taken already: '" + owner + "' is not registered");
        return false;
    }
    registry->registerIOPoint(name, point, false);
    return true;
}

void CIOPoint::unregisterAtIOPointMGR(IOPI::IIOPoint* point) { unregisterName(mPointId, point); }

void CIOPoint::unregisterName(const std::string& name, IOPI::IIOPoint* point)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    // The pointer is compared as well as the name: a point refused for a duplicate name holds the
    // same id, and must not remove the entry of the point that got it.
    if (registry != nullptr && !name.empty() && registry->hasIOPoint(name) && registry->getIOPoint(name) == point)
        registry->unregisterIOPoint(name);
}

void CNumericIOPoint::configure(CExpression& expression)
{
    CIOPoint::configure(expression);
    // A missing attribute keeps the default, so a point without either has the range 0 to 1.
    if (const CAttribute* attribute = expression.getAttribute("RangeMin"))
        mRangeMin = attribute->getUnsigned();
    if (const CAttribute* attribute = expression.getAttribute("RangeMax"))
        mRangeMax = attribute->getUnsigned();
}

void CNumericIOPoint::describeRanges(SERI::ISerContext& sink)
{
    describe(sink);
    SERI::CSimpleAttribute<std::uint32_t> rangeMin("RangeMin", &mRangeMin);
    sink.addSimpleAttribute(rangeMin);
    SERI::CSimpleAttribute<std::uint32_t> rangeMax("RangeMax", &mRangeMax);
    sink.addSimpleAttribute(rangeMax);
}

} // namespace PFE

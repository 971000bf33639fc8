/*
 * Reads a number from a property of another element, which it finds through the pointer of its
 * base class and a parameter id. getParameter, getValue and isComplete look the parameter up
 * afresh at each call, while the two resolve methods work with one kept in mCachedParameter. The
 * forward resolve turns pointer and id into that kept parameter and the reverse one takes the id
 * back from it, so a forward resolve has to come first.
 */
#include "usp/usp/cpropertyoperation.h"

#include "parameters/pari/cvariant.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/usptypes.h"

namespace USP {

const char* CPropertyOperation::getClassName() const { return getOperationTypeInfo(eProperty).typeName; }

void CPropertyOperation::describe(SERI::ISerContext& sink)
{
    CReferencingOperation::describe(sink);
    SERI::CSimpleAttribute<std::int32_t> id("ParameterId", &mParameterId);
    sink.addSimpleAttribute(id);
}

const std::string& CPropertyOperation::getDescription() { return storeDescription(kDescription); }

std::int32_t CPropertyOperation::getType() const { return eProperty; }

PARI::CParameterPtr CPropertyOperation::getParameter()
{
    const RcElementPtr element = getElement();
    return element ? element->getProperty(static_cast<PARI::PARAM_ID>(mParameterId)) : PARI::CParameterPtr();
}

bool CPropertyOperation::getValue(double& out)
{
    const PARI::CParameterPtr parameter = getParameter();
    // A stored property of another type is none.
    const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    return value != nullptr && value->readDouble(out);
}

bool CPropertyOperation::isComplete() { return static_cast<bool>(getParameter()); }

RcOperandPtr CPropertyOperation::clone() const
{
    auto* copy = new CPropertyOperation;
    // The counted pointer takes the new object at once; copy stays as a typed view of it, to reach
    // the private id.
    RcOperandPtr result(copy);
    copy->pointer().copy(pointer());
    const PARI::CParameterPtr parameter = const_cast<CPropertyOperation*>(this)->getParameter();
    if (parameter)
        copy->mParameterId = parameter->getId();
    else
        TCSI::assertFailed("cpropertyoperation", __LINE__);
    // The kept parameter is not copied, so the clone resolves once to get its own. The result is
    // ignored: a clone that does not resolve is still returned.
    copy->resolveReferenceInformation(CElementPointer(), CElementPointer(), false, false);
    return result;
}

bool CPropertyOperation::resolveReferenceInformation(
    const CElementPointer& position, const CElementPointer& other, bool move, bool mirror)
{
    CReferencingOperation::resolveReferenceInformation(position, other, move, mirror);
    AElement* element = getResolvedElement();
    if (element == nullptr)
        return false;
    const auto id = static_cast<PARI::PARAM_ID>(mParameterId);
    // A reference property is itself an operand, so its own getParameter is followed. If that
    // gives null, the resolve fails; the element's own property is not tried then.
    const RcOperandPtr reference = element->getRefProperty(id);
    mCachedParameter = reference ? reference->getParameter() : element->getProperty(id);
    return static_cast<bool>(mCachedParameter);
}

bool CPropertyOperation::resolveReverseReferenceInformation()
{
    if (!mCachedParameter) {
        mParameterId = -1;
        return false;
    }
    const bool ok = CReferencingOperation::resolveReverseReferenceInformation();
    // The id can change here, since a parameter reached through a reference property brings its
    // own id.
    mParameterId = mCachedParameter->getId();
    return ok;
}

} // namespace USP

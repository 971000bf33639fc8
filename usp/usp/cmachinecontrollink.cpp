/*
 * Sets a machine default link apart from its base class by type, names, storing and copying;
 * evaluation is left to CControlLink.
 */
#include "usp/usp/cmachinecontrollink.h"

#include "usp/usp/usptrace.h"

namespace USP {

CMachineControlLink::CMachineControlLink(const PARI::CParameterPtr& parameter)
    : CControlLink(parameter)
{
}

const char* CMachineControlLink::getClassName() const { return getOperationTypeInfo(eMachineControl).typeName; }

std::int32_t CMachineControlLink::getType() const { return eMachineControl; }

const std::string& CMachineControlLink::getDescription()
{
    return storeDescription("returns the current value of a machine default parameter");
}

void CMachineControlLink::describe(SERI::ISerContext&)
{
    // Only reports: the sink gets no attribute, so nothing of the link ends up in the stored data.
    reportMisuse(
        "CMachineControlLink::describe()  a machine control link has no stored form", "cmachinecontrollink", 66);
}

RcOperandPtr CMachineControlLink::clone() const { return RcOperandPtr(new CMachineControlLink(getLinkedParameter())); }

} // namespace USP

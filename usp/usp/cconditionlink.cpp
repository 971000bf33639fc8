/*
 * Wraps one operand of a repeat condition and gives typed access to the parameter behind it. Reads
 * go through effectiveValue(), which fetches the parameter from the link on each call, so a
 * parameter replaced there is seen at the next read. Writes need only a parameter, not an existing
 * value.
 */
#include "usp/usp/cconditionlink.h"

namespace USP {

namespace {

    bool isControlLink(const RcOperandPtr& operand)
    {
        return operand && (operand->getType() == eControl || operand->getType() == eMachineControl);
    }

    // A value of any other kind counts as no value, so the typed getters below are reached only
    // for a bool or a number.
    bool isNumber(const PARI::CVariant* value) { return value != nullptr && (value->isBool() || value->isNumeric()); }

} // namespace

CConditionLink::CConditionLink(RcOperandPtr operand)
{
    if (isControlLink(operand))
        mLink = operand;
}

PARI::CParameterPtr CConditionLink::parameter() const { return mLink ? mLink->getParameter() : PARI::CParameterPtr(); }

const PARI::CVariant* CConditionLink::effectiveValue() const
{
    const PARI::CParameterPtr linked = parameter();
    if (!linked.hasValue(PARI::LAYER_TEMP, true))
        return nullptr;
    const PARI::CVariant* value = linked->getValue(PARI::LAYER_TEMP, true);
    return isNumber(value) ? value : nullptr;
}

bool CConditionLink::readInt(std::int32_t& value) const
{
    const PARI::CVariant* effective = effectiveValue();
    if (effective == nullptr)
        return false;
    value = effective->getInt();
    return true;
}

bool CConditionLink::readBool(bool& value) const
{
    const PARI::CVariant* effective = effectiveValue();
    if (effective == nullptr)
        return false;
    value = effective->getBool();
    return true;
}

std::int32_t CConditionLink::intValue() const
{
    // The result of readInt() can be ignored: on failure it leaves the variable alone and the 0
    // stands.
    std::int32_t value = 0;
    readInt(value);
    return value;
}

std::int32_t CConditionLink::minimumValue() const
{
    const PARI::CParameterPtr linked = parameter();
    const PARI::CVariant* minimum = linked ? linked->getMinValue() : nullptr;
    // A minimum of 0 and a missing minimum look the same to the caller.
    return isNumber(minimum) ? minimum->getInt() : 0;
}

void CConditionLink::writeTempInt(std::int32_t value) const
{
    if (const PARI::CParameterPtr linked = parameter())
        linked->setTempInt(value);
}

void CConditionLink::writeTempBool(bool value) const
{
    if (const PARI::CParameterPtr linked = parameter())
        linked->setTempBool(value);
}

} // namespace USP

#include "usp/usp/cargument.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/celementvector.h"

namespace USP {

namespace {

const std::string kNoText;

} // namespace

CArgument::CArgument(const std::string& name, bool value) : m_name(name), m_kind(eBool), m_bool(value) {}

CArgument::CArgument(const std::string& name, double value) : m_name(name), m_kind(eDouble), m_double(value) {}

CArgument::CArgument(const std::string& name, std::int32_t value) : m_name(name), m_kind(eLong), m_long(value) {}

CArgument::CArgument(const std::string& name, const std::string& text) : m_name(name), m_kind(eString), m_string(text)
{
}

CArgument::CArgument(const std::string& name, const char* text)
    : CArgument(name, std::string(text != nullptr ? text : ""))
{
}

CArgument::CArgument(const std::string& name, AElement* element) : m_name(name), m_kind(eElement), m_element(element)
{
}

CArgument::CArgument(const std::string& name, const CElementVector& elements)
    : m_name(name), m_kind(eElementVector), m_elements(std::make_unique<CElementVector>(elements))
{
}

CArgument::CArgument(const std::string& name, RcOperandPtr operand)
    : m_name(name), m_kind(eOperand), m_operand(std::move(operand))
{
}

CArgument::CArgument(const std::string& name, PARI::CParameterPtr parameter)
    : m_name(name), m_kind(eParameter), m_parameter(std::move(parameter))
{
}

CArgument::~CArgument() = default;

bool CArgument::isKind(EKind kind, std::int32_t line) const
{
    if (m_kind == kind)
        return true;
    TCSI::assertFailed(kCountSource.source, line);
    return false;
}

bool CArgument::getBool() const
{
    return isKind(eBool, 163) && m_bool;
}

double CArgument::getDouble() const
{
    return isKind(eDouble, 173) ? m_double : 0.0;
}

std::int32_t CArgument::getLong() const
{
    return isKind(eLong, 208) ? m_long : 0;
}

const std::string& CArgument::getString() const
{
    return isKind(eString, 248) ? m_string : kNoText;
}

RcElementPtr CArgument::getElement() const
{
    return isKind(eElement, 183) ? m_element : RcElementPtr();
}

const CElementVector* CArgument::getElementVector() const
{
    return isKind(eElementVector, 198) ? m_elements.get() : nullptr;
}

RcOperandPtr CArgument::getOperand() const
{
    return isKind(eOperand, 218) ? m_operand : RcOperandPtr();
}

PARI::CParameterPtr CArgument::getParameter() const
{
    return isKind(eParameter, 233) ? m_parameter : PARI::CParameterPtr();
}

} // namespace USP

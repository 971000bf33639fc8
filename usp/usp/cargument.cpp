/*
 * Holds one named value of one of eight kinds and hands it out only to the getter of that kind. A
 * constructor fixes the kind and fills the matching member, and the others keep their defaults.
 * The getters go through isKind(), so a mismatch is reported and answered with a neutral value
 * rather than with another member's content.
 */
#include "usp/usp/cargument.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/celementvector.h"

namespace USP {

namespace {

    // getString() returns a reference, so its neutral answer needs an object that outlives the
    // call.
    const std::string kNoText;

} // namespace

CArgument::CArgument(const std::string& name, bool value)
    : m_name(name)
    , mKind(eBool)
    , mBool(value)
{
}

CArgument::CArgument(const std::string& name, double value)
    : m_name(name)
    , mKind(eDouble)
    , mDouble(value)
{
}

CArgument::CArgument(const std::string& name, std::int32_t value)
    : m_name(name)
    , mKind(eLong)
    , mLong(value)
{
}

CArgument::CArgument(const std::string& name, const std::string& text)
    : m_name(name)
    , mKind(eString)
    , mString(text)
{
}

// A null text is turned into an empty string first, because building std::string from a null
// pointer is undefined.
CArgument::CArgument(const std::string& name, const char* text)
    : CArgument(name, std::string(text != nullptr ? text : ""))
{
}

CArgument::CArgument(const std::string& name, AElement* element)
    : m_name(name)
    , mKind(eElement)
    , mElement(element)
{
}

CArgument::CArgument(const std::string& name, const CElementVector& elements)
    : m_name(name)
    , mKind(eElementVector)
    , mElements(std::make_unique<CElementVector>(elements))
{
}

CArgument::CArgument(const std::string& name, RcOperandPtr operand)
    : m_name(name)
    , mKind(eOperand)
    , mOperand(std::move(operand))
{
}

CArgument::CArgument(const std::string& name, PARI::CParameterPtr parameter)
    : m_name(name)
    , mKind(eParameter)
    , mParameter(std::move(parameter))
{
}

// Defaulted here and not in the header, where CElementVector is only declared: deleting through
// the unique_ptr needs the complete type.
CArgument::~CArgument() = default;

bool CArgument::isKind(EKind kind, std::int32_t line) const
{
    if (mKind == kind)
        return true;
    // The line is the number the getter passed in, so the report names the getter and not this
    // helper.
    TCSI::assertFailed(kCountSource.source, line);
    return false;
}

bool CArgument::getBool() const { return isKind(eBool, 163) && mBool; }

double CArgument::getDouble() const { return isKind(eDouble, 173) ? mDouble : 0.0; }

std::int32_t CArgument::getLong() const { return isKind(eLong, 208) ? mLong : 0; }

const std::string& CArgument::getString() const { return isKind(eString, 248) ? mString : kNoText; }

RcElementPtr CArgument::getElement() const { return isKind(eElement, 183) ? mElement : RcElementPtr(); }

const CElementVector* CArgument::getElementVector() const
{
    return isKind(eElementVector, 198) ? mElements.get() : nullptr;
}

RcOperandPtr CArgument::getOperand() const { return isKind(eOperand, 218) ? mOperand : RcOperandPtr(); }

PARI::CParameterPtr CArgument::getParameter() const
{
    return isKind(eParameter, 233) ? mParameter : PARI::CParameterPtr();
}

} // namespace USP

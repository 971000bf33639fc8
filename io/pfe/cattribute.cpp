/*
 * Reads an attribute's stored text as a number or a string. Each accessor first compares the
 * declared type, reports a mismatch through CExpressionNamespace::reportFault and then answers
 * anyway. The two parse functions share their steps: skip blanks, take off one sign, let
 * std::from_chars read the digits and put the sign back.
 */
#include "io/pfe/cattribute.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "io/pfe/cexpressionnamespace.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace PFE {

namespace {

    // Leading blanks and one sign are skipped, as atof and atol do.
    const char* skipBlanks(const char* text, const char* end)
    {
        // The cast keeps characters above 127 from reaching isspace as negative values, which it
        // does not allow.
        while (text != end && std::isspace(static_cast<unsigned char>(*text)))
            ++text;
        return text;
    }

    // std::from_chars accepts no leading plus, so the sign is taken off here and only remembered.
    const char* skipSign(const char* text, const char* end, bool& negative)
    {
        negative = text != end && *text == '-';
        return text != end && (*text == '+' || *text == '-') ? text + 1 : text;
    }

} // namespace

void CAttribute::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> type("Type", &mType);
    sink.addSimpleAttribute(type);
    SERI::CSimpleAttribute<std::string> value("Value", &mValue);
    sink.addSimpleAttribute(value);
}

double CAttribute::parseFloat(const std::string& text)
{
    // Independent of the process's locale: the decimal point is always ".".
    const char* end = text.data() + text.size();
    bool negative = false;
    const char* start = skipSign(skipBlanks(text.data(), end), end, negative);
    double value = 0.0;
    // Reading stops at the first character that does not fit, so "12abc" gives 12; text that
    // starts with no number gives 0.0.
    const auto result = std::from_chars(start, end, value, std::chars_format::general);
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return 0.0;
    return negative ? -value : value;
}

std::uint32_t CAttribute::parseUnsigned(const std::string& text)
{
    const char* end = text.data() + text.size();
    bool negative = false;
    const char* start = skipSign(skipBlanks(text.data(), end), end, negative);
    std::int64_t value = 0;
    const auto result = std::from_chars(start, end, value);
    if (result.ec != std::errc())
        return 0;
    // As a 32-bit long converted to unsigned.
    const auto wrapped = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
    // A negative number wraps round: "-1" is read as 1 and gives 4294967295.
    return negative ? static_cast<std::uint32_t>(0u - wrapped) : wrapped;
}

double CAttribute::getFloat() const
{
    if (mType != "Float")
        CExpressionNamespace::reportFault("an attribute of type '" + mType + "' read as Float");
    return parseFloat(mValue);
}

// The reference is to the member itself and lasts only as long as the attribute.
const std::string& CAttribute::getString() const
{
    if (mType != "String" && mType != "Text" && mType != "Reference")
        CExpressionNamespace::reportFault("an attribute of type '" + mType + "' read as String");
    return mValue;
}

std::uint32_t CAttribute::getUnsigned() const
{
    if (mType != "UnsignedInteger")
        CExpressionNamespace::reportFault("an attribute of type '" + mType + "' read as UnsignedInteger");
    return parseUnsigned(mValue);
}

} // namespace PFE

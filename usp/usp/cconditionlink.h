#pragma once

#include "usp/usp/ioperand.h"

#include <cstdint>

namespace USP {

// A member of a repeat condition that must be a control link: it keeps an
// operand of type 2 or 3 only and stays empty for any other. Its parameter
// is read in the Temp layer falling through to the lower ones, and written
// in the Temp layer.
class CConditionLink {
public:
    // The passed reference goes in every case.
    explicit CConditionLink(RcOperandPtr operand);

    explicit operator bool() const { return static_cast<bool>(mLink); }

    // The link's own evaluation (CControlLink::getValue).
    bool getValue(double& out) const { return mLink && mLink->getValue(out); }
    // The effective value as a 32-bit integer or a bool; false when there is
    // no link, no parameter or no value.
    bool readInt(std::int32_t& value) const;
    bool readBool(bool& value) const;
    // The integer value, 0 when there is none.
    std::int32_t intValue() const;
    // The parameter's minimum as an integer, 0 without one.
    std::int32_t minimumValue() const;
    // Nothing without a link or parameter.
    void writeTempInt(std::int32_t value) const;
    void writeTempBool(bool value) const;

private:
    PARI::CParameterPtr parameter() const;
    const PARI::CVariant* effectiveValue() const;

    RcOperandPtr mLink;
};

} // namespace USP

/*
 * Does arithmetic on a circle of positions by folding values into [0, modulus) with wrap. Values
 * from another circle are brought onto this one before they are stored or tested for difference.
 */
#include "frame/bti/cmodulovalue.h"

namespace BTI {

CModuloValue::CModuloValue(std::int32_t value, std::int32_t modulus)
    : mModulus(modulus)
    , mValue(wrap(value, modulus))
{
}

void CModuloValue::setModulusOnce(std::int32_t modulus)
{
    // The stored value is not folded here; it stays as it was until it is next changed.
    if (mModulus <= 0)
        mModulus = modulus;
}

void CModuloValue::setValue(std::int32_t value) { mValue = wrap(value, mModulus); }

// The sum is formed in 64 bits so that it cannot overflow. With modulus 360, 358 + 5 gives 3.
void CModuloValue::add(std::int32_t delta) { mValue = wrap(static_cast<std::int64_t>(mValue) + delta, mModulus); }

void CModuloValue::assignFrom(const CModuloValue& other) { mValue = wrap(other.mValue, mModulus); }

bool CModuloValue::differs(const CModuloValue& other) const { return wrap(other.mValue, mModulus) != mValue; }

bool CModuloValue::isAtOrAfter(const CModuloValue& other) const
{
    // d is the way forward from this value to the other, c the way forward from the other to this
    // one. With modulus 360, 10 against 350 gives d = 340 and c = 20, so 10 counts as ahead. Equal
    // values, and values exactly half a circle apart, give true in both directions.
    const std::int32_t d = wrap(static_cast<std::int64_t>(other.mValue) - mValue, other.mModulus);
    const std::int32_t c = wrap(wrap(static_cast<std::int64_t>(mValue) - other.mValue, mModulus), other.mModulus);
    return d >= c;
}

std::int32_t CModuloValue::wrap(std::int64_t value, std::int32_t modulus)
{
    // An unset modulus passes the value through, which also avoids a division by zero.
    if (modulus <= 0)
        return static_cast<std::int32_t>(value);
    // The remainder takes the sign of the dividend: -30 % 360 is -30, and adding 360 gives 330.
    std::int64_t r = value % modulus;
    if (r < 0)
        r += modulus;
    return static_cast<std::int32_t>(r);
}

} // namespace BTI

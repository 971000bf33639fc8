#include "frame/bti/cmodulovalue.h"

namespace BTI {

CModuloValue::CModuloValue(std::int32_t value, std::int32_t modulus)
    : modulus_(modulus)
    , value_(wrap(value, modulus))
{
}

void CModuloValue::setModulusOnce(std::int32_t modulus)
{
    if (modulus_ <= 0)
        modulus_ = modulus;
}

void CModuloValue::setValue(std::int32_t value)
{
    value_ = wrap(value, modulus_);
}

void CModuloValue::add(std::int32_t delta)
{
    value_ = wrap(static_cast<std::int64_t>(value_) + delta, modulus_);
}

void CModuloValue::assignFrom(const CModuloValue& other)
{
    value_ = wrap(other.value_, modulus_);
}

bool CModuloValue::differs(const CModuloValue& other) const
{
    return wrap(other.value_, modulus_) != value_;
}

bool CModuloValue::isAtOrAfter(const CModuloValue& other) const
{
    const std::int32_t d = wrap(static_cast<std::int64_t>(other.value_) - value_, other.modulus_);
    const std::int32_t c =
        wrap(wrap(static_cast<std::int64_t>(value_) - other.value_, modulus_), other.modulus_);
    return d >= c;
}

std::int32_t CModuloValue::wrap(std::int64_t value, std::int32_t modulus)
{
    if (modulus <= 0)
        return static_cast<std::int32_t>(value);
    std::int64_t r = value % modulus;
    if (r < 0)
        r += modulus;
    return static_cast<std::int32_t>(r);
}

} // namespace BTI

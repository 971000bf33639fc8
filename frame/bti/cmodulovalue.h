#pragma once

#include <cstdint>

namespace BTI {

// A position on a circle of modulus steps, kept in [0, modulus). A modulus of
// 0 or less means "not set yet"; values are then stored as given.
class CModuloValue {
public:
    CModuloValue() = default;
    CModuloValue(std::int32_t value, std::int32_t modulus);

    // Sets the modulus only while none is set.
    void setModulusOnce(std::int32_t modulus);
    void setValue(std::int32_t value);
    void add(std::int32_t delta);
    // Takes the other's value, brought onto this circle.
    void assignFrom(const CModuloValue& other);
    bool differs(const CModuloValue& other) const;
    // For equal moduli: level with the other or ahead of it by at most half
    // the circle.
    bool isAtOrAfter(const CModuloValue& other) const;

    std::int32_t getValue() const { return mValue; }
    std::int32_t getModulus() const { return mModulus; }

private:
    static std::int32_t wrap(std::int64_t value, std::int32_t modulus);

    std::int32_t mModulus = -1;
    std::int32_t mValue = -1;
};

} // namespace BTI

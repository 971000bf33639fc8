#pragma once

#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>

namespace UMSI {

// A 32-bit value that may be absent: held through a pointer that is null
// while there is no value, so that an attribute left out reads as none.
class CNullableLong : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CNullableValue";

    CNullableLong() = default;
    explicit CNullableLong(std::int32_t value)
        : mValue(value)
    {
    }

    const char* getClassName() const override { return kClassName; }
    // "Value".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    std::int32_t mValue = 0;

    // Makes the holder of a nullable attribute.
    class CFactory : public SERI::IComplexTypeFactory {
    public:
        SERI::IComplexType* create(const char* className) override;
    };
};

} // namespace UMSI

#pragma once

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <optional>

namespace SERI {

// A value that may be absent, as a message attribute: held through a
// pointer that is null while there is no value, so that an attribute left
// out reads as none.
template <class T> class CNullableValue : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CNullableValue";

    CNullableValue() = default;
    explicit CNullableValue(T value)
        : mValue(value)
    {
    }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override
    {
        SERI::CSimpleAttribute<T> value("Value", &mValue);
        sink.addSimpleAttribute(value);
    }
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    // The holder for an optional value: null for none.
    static CNullableValue* make(const std::optional<T>& value)
    {
        return value.has_value() ? new CNullableValue(*value) : nullptr;
    }
    static std::optional<T> valueOf(const CNullableValue* holder)
    {
        return holder != nullptr ? std::optional<T>(holder->mValue) : std::nullopt;
    }

    T mValue {};

    class CFactory : public SERI::IComplexTypeFactory {
    public:
        SERI::IComplexType* create(const char* className) override
        {
            if (className == nullptr || std::strcmp(className, kClassName) != 0)
                return nullptr;
            return new CNullableValue();
        }
    };

    static CFactory& factory()
    {
        static CFactory theFactory;
        return theFactory;
    }
};

} // namespace SERI

#pragma once

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <optional>

namespace SERI {

// A value with a null flag, as a message attribute: "IsNull" always, "Value"
// only when not null. Messages hold one through a pointer; a pointer left
// null (the data left the attribute out or wrote it as NULL) reads as none.
template <class T> class CNullableValue : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "NullableValue";

    CNullableValue() = default;
    explicit CNullableValue(const std::optional<T>& value)
        : mIsNull(!value.has_value())
        , mValue(value.value_or(T {}))
    {
    }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override
    {
        // Read first, so that a reader knows whether a value follows.
        SERI::CSimpleAttribute<bool> isNull("IsNull", &mIsNull);
        sink.addSimpleAttribute(isNull);
        if (mIsNull)
            return;
        SERI::CSimpleAttribute<T> value("Value", &mValue);
        sink.addSimpleAttribute(value);
    }
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    bool isNull() const { return mIsNull; }
    std::optional<T> get() const { return mIsNull ? std::nullopt : std::optional<T>(mValue); }

    // Always a holder, a null one for none, so that a peer sees the
    // attribute and its flag.
    static CNullableValue* make(const std::optional<T>& value) { return new CNullableValue(value); }
    static std::optional<T> valueOf(const CNullableValue* holder)
    {
        return holder != nullptr ? holder->get() : std::nullopt;
    }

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

private:
    bool mIsNull = true;
    T mValue {};
};

} // namespace SERI

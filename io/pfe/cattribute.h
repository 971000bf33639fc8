#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace PFE {

// A configurable number or text of an expression, stored as its type and
// its value, two strings. The accessors insist on the declared type: another
// type is a fault of the network file (an Error trace), and the accessor
// answers all the same.
class CAttribute : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "Attribute";

    CAttribute() = default;
    CAttribute(std::string type, std::string value)
        : mType(std::move(type))
        , mValue(std::move(value))
    {
    }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // "Float": the value as the C library's atof reads it (C locale; text
    // that is no number gives 0.0).
    double getFloat() const;
    // "String", "Text" or "Reference": the value itself.
    const std::string& getString() const;
    // "UnsignedInteger": the value as the C library's atol reads it.
    std::uint32_t getUnsigned() const;

    const std::string& getType() const { return mType; }
    const std::string& getValue() const { return mValue; }

    // The readings themselves, without the type check.
    static double parseFloat(const std::string& text);
    static std::uint32_t parseUnsigned(const std::string& text);

private:
    std::string mType;
    std::string mValue;
    std::uint16_t mObjectId = 1;
};

} // namespace PFE

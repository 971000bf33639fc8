#pragma once

#include <cstdint>

#include "trace/seri/icomplextype.h"

namespace BTIT {

// The stored object of the basic-types test: one fixed-point value with
// 11 fraction bits, kept as its raw 32-bit value (the value times 2048).
class CBasicTypesandInterfaceTest : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "BTIT_CBasicTypesandInterface";
    static constexpr std::int32_t kFractionBits = 11;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t getPiRaw() const { return mPi; }
    void setPiRaw(std::int32_t raw) { mPi = raw; }
    double getPi() const { return static_cast<double>(mPi) / (1 << kFractionBits); }

private:
    std::uint16_t mObjectId = 1;
    std::int32_t mPi = 0;
};

} // namespace BTIT

#pragma once

#include "parameters/pari/cvariant.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace PARI {

// A parameter value held by a command: one counted reference to a variant,
// or none (a null value). Streamed in the "VARIANT" form; reading replaces
// what it holds. A value marked secret is written as the text "***".
class CVariantAttribute : public SERI::IComplexType {
public:
    CVariantAttribute() = default;
    ~CVariantAttribute() override { reset(); }
    CVariantAttribute(const CVariantAttribute&) = delete;
    CVariantAttribute& operator=(const CVariantAttribute&) = delete;

    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return CVariant::CStreamer::kClassName; }
    // Writing only: reading goes through readFrom.
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    CVariant* get() const { return mValue; }
    bool isNull() const { return mValue == nullptr; }
    // Holds the value (a reference of its own) in place of the one before.
    void reset(CVariant* value = nullptr);
    void setSecret(bool secret) { mSecret = secret; }

private:
    CVariant* mValue = nullptr;
    bool mSecret = false;
    std::uint16_t mObjectId = 0;
};

} // namespace PARI

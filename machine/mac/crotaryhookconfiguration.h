#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace MAC {

// Whether the rotary hook is selected, stored as "MAC_RotaryHookConfiguration".
class CRotaryHookConfiguration : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "MAC_RotaryHookConfiguration";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Loads the stored configuration when there is one and sets the
    // digital output "doRotaryHookSelect" when the machine has it.
    void loadAndApply();

    bool mRotaryHookSelect = false;

private:
    std::uint16_t mObjectId = 1;
};

} // namespace MAC

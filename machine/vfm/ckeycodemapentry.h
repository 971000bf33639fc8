#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <vector>

namespace VFM {

// One virtual function of the key-code map: its key or keys, whether a
// one-key function fires on the press or the release, and its weight
// against the functions that share a key (0: not arbitrated).
class CKeyCodeMapEntry : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "KeyCodeMapEntry";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    bool excludes(std::uint16_t functionCode) const;
    bool hasKey(std::uint16_t keyCode) const;

    std::uint16_t mPriority = 0;
    bool mActivationOnPressed = true;
    std::vector<std::uint16_t> mKeyCodes;
    std::uint16_t mVirtualFunctionCode = 0;
    std::vector<std::uint16_t> mXorFunctions;

private:
    std::uint16_t mObjectId = 0;
};

} // namespace VFM

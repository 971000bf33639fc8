#pragma once

#include "swc/swc/cswcconfigurationkeys.h"
#include "trace/seri/icomplextype.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PLAI {
class IPersistenceMGR;
}

namespace SWC {

// The one stored object that tunes the sewing controller. Built with the
// defaults, filled once from the object store in the boot step that reads
// the configuration, then only read, on the controller's thread.
class CSwcConfiguration : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "SWC::CSwcConfiguration";

#define ZEL_SWC_COUNT(type, name, ...) +1
    static constexpr std::size_t kKeyCount = 0 ZEL_SWC_CONFIGURATION_KEYS(ZEL_SWC_COUNT, ZEL_SWC_COUNT);
#undef ZEL_SWC_COUNT

    CSwcConfiguration() = default;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Always 0: a stored version is ignored.
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Reads the stored record into this object (false without a
    // persistence manager, or when the record cannot be read); keys the
    // record lacks keep their values, and the missing keys without a
    // default are warned of.
    bool load(PLAI::IPersistenceMGR* persistence);

    // Before a load: no key counts as read.
    void forgetReadKeys();
    // After a load: the keys without a default that the record lacked, each
    // traced as a Warning; they keep 0, false or empty.
    std::vector<std::string> reportMissingKeys() const;

    // The size handed out to the screens, in thousandths.
    std::int32_t getDragAndDropRegularSizeExposed() const
    {
        return static_cast<std::int32_t>(mDragAndDropRegularSize * 1000.0F);
    }

#define ZEL_SWC_ACCESSOR(type, name, ...)                                                                              \
    type My##name() const { return m##name; }
    ZEL_SWC_CONFIGURATION_KEYS(ZEL_SWC_ACCESSOR, ZEL_SWC_ACCESSOR)
#undef ZEL_SWC_ACCESSOR

private:
#define ZEL_SWC_MEMBER(type, name, value) type m##name = value;
#define ZEL_SWC_MEMBER_NONE(type, name) type m##name {};
    ZEL_SWC_CONFIGURATION_KEYS(ZEL_SWC_MEMBER, ZEL_SWC_MEMBER_NONE)
#undef ZEL_SWC_MEMBER
#undef ZEL_SWC_MEMBER_NONE

    std::uint16_t mObjectId = 1;
    std::array<bool, kKeyCount> mRead {};
};

} // namespace SWC

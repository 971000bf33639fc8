#pragma once

#include "machine/ccvi/cconditionitemmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// The user cancelled a violated condition item.
class CMsgCCVConditionItemUserCancelled : public CConditionItemMessage<CMsgCCVConditionItemUserCancelled> {
public:
    ZEL_MESSAGE(CMsgCCVConditionItemUserCancelled)
    static constexpr std::uint16_t kPoolSize = 32;

    CMsgCCVConditionItemUserCancelled() = default;
    explicit CMsgCCVConditionItemUserCancelled(std::int32_t itemId)
        : mItemId(itemId)
    {
    }

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("ConditionItemName", &CMsgCCVConditionItemUserCancelled::mConditionItemName, false));
    }

    std::int32_t mItemId = 0;
    std::string mConditionItemName;
};

} // namespace CCVI

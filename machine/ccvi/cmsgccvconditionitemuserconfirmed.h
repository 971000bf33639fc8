#pragma once

#include "machine/ccvi/cconditionitemmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// The user confirmed a violated condition item.
class CMsgCCVConditionItemUserConfirmed : public CConditionItemMessage<CMsgCCVConditionItemUserConfirmed> {
public:
    ZEL_MESSAGE(CMsgCCVConditionItemUserConfirmed)
    static constexpr std::uint16_t kPoolSize = 32;

    CMsgCCVConditionItemUserConfirmed() = default;
    explicit CMsgCCVConditionItemUserConfirmed(std::int32_t itemId)
        : mItemId(itemId)
    {
    }

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("ConditionItemName", &CMsgCCVConditionItemUserConfirmed::mConditionItemName, false));
    }

    std::int32_t mItemId = 0;
    std::string mConditionItemName;
};

} // namespace CCVI

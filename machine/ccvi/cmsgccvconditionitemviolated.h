#pragma once

#include "machine/ccvi/cconditionitemmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// A condition item that a check needs is not fulfilled; delivered only while the item's violation report limit lets it through.
class CMsgCCVConditionItemViolated : public CConditionItemMessage<CMsgCCVConditionItemViolated> {
public:
    ZEL_MESSAGE(CMsgCCVConditionItemViolated)
    static constexpr std::uint16_t kPoolSize = 64;

    CMsgCCVConditionItemViolated() = default;
    explicit CMsgCCVConditionItemViolated(std::int32_t itemId)
        : mItemId(itemId)
    {
    }

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("ConditionItemName", &CMsgCCVConditionItemViolated::mConditionItemName, false));
    }

    // Item 0 is traced and delivered to nobody; the report limit decides
    // for the others.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    std::int32_t mItemId = 0;
    std::string mConditionItemName;
};

} // namespace CCVI

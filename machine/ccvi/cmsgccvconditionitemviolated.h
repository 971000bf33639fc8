#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// A condition item that a check needs is not fulfilled; delivered only while the item's violation report limit lets it through.
class CMsgCCVConditionItemViolated : public MSGI::CTypedMessage<CMsgCCVConditionItemViolated> {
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

    // The name follows the id on the way out, the id the name on the way in.
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;
    // Item 0 is traced and delivered to nobody; the report limit decides
    // for the others.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    std::int32_t mItemId = 0;
    std::string mConditionItemName;
};

} // namespace CCVI

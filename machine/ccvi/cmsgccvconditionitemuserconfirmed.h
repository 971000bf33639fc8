#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// The user confirmed a violated condition item.
class CMsgCCVConditionItemUserConfirmed : public MSGI::CTypedMessage<CMsgCCVConditionItemUserConfirmed> {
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

    // The name follows the id on the way out, the id the name on the way in.
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;

    std::int32_t mItemId = 0;
    std::string mConditionItemName;
};

} // namespace CCVI

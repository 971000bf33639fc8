#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CCVI {

// The state of one condition item. The process keeps the last state of each
// item; a message that repeats it reaches nobody.
class CMsgCCVConditionItemStateChanged : public MSGI::CTypedMessage<CMsgCCVConditionItemStateChanged> {
public:
    ZEL_MESSAGE(CMsgCCVConditionItemStateChanged)
    static constexpr std::uint16_t kPoolSize = 30;

    CMsgCCVConditionItemStateChanged() = default;
    CMsgCCVConditionItemStateChanged(std::int32_t itemId, bool fulFilled, bool needsUserConfirmation)
        : mItemId(itemId)
        , mFulFilled(fulFilled)
        , mNeedsUserConfirmation(needsUserConfirmation)
    {
    }

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("ConditionItemName", &CMsgCCVConditionItemStateChanged::mConditionItemName, false),
            MSGI::attribute("FulFilled", &CMsgCCVConditionItemStateChanged::mFulFilled, false),
            MSGI::attribute("NeedsUserConfirmation", &CMsgCCVConditionItemStateChanged::mNeedsUserConfirmation, false));
    }

    // The name follows the id on the way out, the id the name on the way in.
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;
    // Delivers only a change of the item's state (the channel's lock is
    // held); item 0 is a program error.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: true for an item never published.
    static bool isConditionItemFulfilled(std::int32_t itemId);
    static bool isUserConfirmationNeeded(std::int32_t itemId);

    std::int32_t mItemId = 0;
    std::string mConditionItemName;
    bool mFulFilled = false;
    bool mNeedsUserConfirmation = false;
};

} // namespace CCVI
